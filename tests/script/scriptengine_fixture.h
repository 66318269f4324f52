#pragma once
// An engine of its own per test, made current, with a recording host.
#include "script/engine.h"
#include "script/scripthost.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vrl::script::testing {

class EngineFixture : public ::testing::Test {
protected:
    RecordingScriptHost host;
    ScriptEngine engine{&host};
    CurrentEngineScope current{engine};

    TVarList &scope() { return *engine.currentScope(); }
    // The message of the exception that running `f` raises, "" when it raises none.
    template <typename F>
    static QString errorOf(F &&f)
    {
        try {
            f();
        } catch (const vrl::Exception &e) {
            return e.message();
        }
        return {};
    }
};

} // namespace vrl::script::testing
