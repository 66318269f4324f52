// The machine's description for the report, read from this Linux machine.
#include "platform/systeminfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vrl;

TEST(SystemInfo, DescribesThisMachine)
{
    const SystemDescription d = ReadSystemDescription();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(d.versionText).hasMatch()) << d.versionText.toStdString();
    EXPECT_FALSE(d.systemName.isEmpty());
    EXPECT_FALSE(d.tempFolder.isEmpty());
    EXPECT_FALSE(d.buildText.isEmpty());
    EXPECT_FALSE(d.oemId.isEmpty());
    EXPECT_GE(d.processorCount, 1);
    EXPECT_GT(d.totalPhysKB, 0u);
    EXPECT_LE(d.freePhysKB, d.totalPhysKB);
    EXPECT_GE(d.totalVirtualKB, d.totalPhysKB);
    EXPECT_GE(d.pageSizeKB, 4u);
    // Any processor of this century runs above 100 MHz; the 32-bit wrap keeps it below 8590.
    EXPECT_GT(d.cpuMHz, 100u);
    EXPECT_LT(d.cpuMHz, 8590u);
}
