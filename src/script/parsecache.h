#pragma once
// Parsed forms of the texts the engine evaluates again and again (compiled lines, expressions,
// operands), kept by their text: a form depends on its text alone, and line texts do not change
// while they run. Each kind of form has its own store. Bounded: a store that reaches its limit
// (in forms or in the characters they hold) is emptied and fills again; long texts (values
// handed in as code) are parsed each time and never kept. Switched off (`enabled`), every evaluation parses its text anew: the differential
// tests run scripts both ways.
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vrl::script {

// A quick hash of a text's characters, eight bytes at a time: the kept texts are short, and
// they are looked up far more often than they are kept.
struct TextHash {
    size_t operator()(const QString &text) const noexcept
    {
        const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
        size_t n = size_t(text.size()) * 2;
        uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            h = (h ^ chunk) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
        return size_t(h ^ (h >> 29));
    }
};

class ParseCaches {
public:
    static constexpr int FormsPerStore = 4096;
    static constexpr qsizetype WeightPerStore = qsizetype(1) << 19;   // characters held, about
    static constexpr qsizetype LongestText = 512;
    static constexpr int ListsPerStore = 256;

    bool enabled = true;

    // The form of the text: Form::parse(text) the first time, the kept form afterwards.
    template <typename Form>
    std::shared_ptr<const Form> form(const QString &text)
    {
        if (!enabled || text.size() > LongestText)
            return std::make_shared<const Form>(Form::parse(text));
        Store<Form> &s = store<Form>();
        if (const auto it = s.forms.find(text); it != s.forms.end())
            return it->second;
        auto made = std::make_shared<const Form>(Form::parse(text));
        if (int(s.forms.size()) >= FormsPerStore || s.weight + made->weight > WeightPerStore)
            s.clear();
        s.forms.emplace(text, made);
        s.weight += made->weight;
        return made;
    }

    // The form of a whole line list (made by Form(lines)), kept while it holds the list: the
    // list's shared data then stays as it is, and its address names it.
    template <typename Form>
    std::shared_ptr<Form> listForm(const QStringList &lines)
    {
        if (!enabled || lines.isEmpty())
            return std::make_shared<Form>(lines);
        auto &lists = store<Form>().lists;
        if (const auto it = lists.constFind(lines.constData()); it != lists.cend() && it.value()->lines().size() == lines.size())
            return it.value();
        if (lists.size() >= ListsPerStore)
            lists.clear();
        auto made = std::make_shared<Form>(lines);
        lists.insert(lines.constData(), made);
        return made;
    }

    void clear()
    {
        for (auto &s : m_stores)
            if (s)
                s->clear();
    }

    // Forms and line lists held now, all kinds together.
    qsizetype held() const
    {
        qsizetype n = 0;
        for (const auto &s : m_stores)
            if (s)
                n += s->held();
        return n;
    }

private:
    struct StoreBase {
        virtual ~StoreBase() = default;
        virtual void clear() = 0;
        virtual qsizetype held() const = 0;
    };
    template <typename Form>
    struct Store : StoreBase {
        std::unordered_map<QString, std::shared_ptr<const Form>, TextHash> forms;
        QHash<const void *, std::shared_ptr<Form>> lists;
        qsizetype weight = 0;
        void clear() override
        {
            forms.clear();
            lists.clear();
            weight = 0;
        }
        qsizetype held() const override { return qsizetype(forms.size()) + lists.size(); }
    };

    static int nextKind()
    {
        static int kinds = 0;
        return kinds++;
    }
    template <typename Form>
    static int kindOf()
    {
        static const int kind = nextKind();
        return kind;
    }
    template <typename Form>
    Store<Form> &store()
    {
        const size_t k = size_t(kindOf<Form>());
        if (m_stores.size() <= k)
            m_stores.resize(k + 1);
        if (!m_stores[k])
            m_stores[k] = std::make_unique<Store<Form>>();
        return static_cast<Store<Form> &>(*m_stores[k]);
    }

    std::vector<std::unique_ptr<StoreBase>> m_stores;
};

} // namespace vrl::script
