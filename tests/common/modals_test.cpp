// The tests' answer to modal windows: a window that comes up after the deadline fails the test
// by name and is closed, so that its exec() returns and the run goes on.
#include "common_fixture.h"
#include "modals.h"

#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vrl::test;

namespace {

// The failures reported while `body` runs, kept from the test's own result.
std::vector<std::string> failuresOf(const std::function<void()> &body)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

bool mentions(const std::vector<std::string> &messages, const std::string &text)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string &m) { return m.find(text) != std::string::npos; });
}

// Shows a question after `delayMs` and waits in its exec(). A net far beyond the helper's
// deadline closes it should the helper not; the result says whether the net had to.
bool showLateQuestion(int delayMs)
{
    runEventsFor(delayMs);
    QMessageBox late(QMessageBox::Question, QStringLiteral("Вопрос"), QStringLiteral("Поздний вопрос"),
                     QMessageBox::Yes | QMessageBox::No);
    bool caughtByNet = false;
    QTimer net;
    net.setSingleShot(true);
    QObject::connect(&net, &QTimer::timeout, [&] {
        caughtByNet = true;
        late.done(QDialog::Rejected);
    });
    net.start(30000);
    late.exec();
    return caughtByNet;
}

} // namespace

// The window is late both ways: it never came within the deadline, or a second one of its kind
// comes up after the first was answered and kept open. Either way the late one is closed.
TEST(NextModalHelper, ALateWindowIsClosedAndNamed)
{
    ensureApplication();
    const int deadline = 200;
    bool caughtByNet = false;
    const std::vector<std::string> failures = failuresOf([&] {
        NextModal<QMessageBox> next("the late question", [](QMessageBox &box) { box.accept(); }, deadline);
        caughtByNet = showLateQuestion(deadline * 3);
    });
    EXPECT_FALSE(caughtByNet) << "the late window stayed open until the net closed it";
    EXPECT_TRUE(mentions(failures, "the late question did not come up within 200 ms")) << failures.size();
    EXPECT_TRUE(mentions(failures, "the late question came up after its deadline of 200 ms and was closed"))
        << failures.size();

    // An answer that leaves its window open: after the deadline it is closed, and so is the
    // next window of its kind.
    caughtByNet = false;
    const std::vector<std::string> kept = failuresOf([&] {
        NextModal<QMessageBox> next("the stubborn question", [](QMessageBox &) {}, deadline);
        QMessageBox first(QMessageBox::Question, QStringLiteral("Вопрос"), QStringLiteral("Первый вопрос"),
                          QMessageBox::Yes | QMessageBox::No);
        first.exec();
        caughtByNet = showLateQuestion(deadline);
    });
    EXPECT_FALSE(caughtByNet) << "the second window stayed open until the net closed it";
    EXPECT_TRUE(mentions(kept, "the stubborn question was still open 200 ms after its answer")) << kept.size();
    EXPECT_TRUE(mentions(kept, "the stubborn question came up after its deadline of 200 ms and was closed"))
        << kept.size();
}
