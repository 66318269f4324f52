#include "platform/files.h"
#include "waits.h"
#include "platform/pe/icons.h"
#include "platform/versioninfo.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

struct ToolRun {
    int code = -1;
    QByteArray out, err;
};

// The wait is checked without stopping the test, so a timeout is reported with the command line
// and the exit code is still read.
ToolRun vrltool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VRLTOOL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(vrl::test::kProgramDeadlineMs)) << "vrltool " << args.join(u' ').toStdString();
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A one-image icon file: 8x8, 32 bits, BMP header followed by pixels and mask.
QByteArray tinyIco()
{
    QByteArray image;
    // The bitmap header: size 40, width 8, height 16 (pixels and mask stacked, twice the icon's
    // height), planes 1 and 32 bits packed in one word, the rest zero.
    for (uint32_t v : {40u, 8u, 16u, 0x00200001u, 0u, 0u, 0u, 0u, 0u, 0u})
        image.append(reinterpret_cast<const char *>(&v), 4);   // little-endian host
    // 8 * 8 * 4 = 256 bytes of pixels and 8 * 4 = 32 bytes of mask, each one-bit mask row padded
    // to four bytes.
    image.append(QByteArray(8 * 8 * 4 + 8 * 4, '\x7F'));
    // The icon directory (reserved 0, type 1, one image), then the start of its entry: 8 by 8, no
    // palette, reserved 0, one plane, 32 bits.
    QByteArray ico("\0\0\1\0\1\0\x08\x08\0\0\1\0\x20\0", 14);
    // The entry ends with the image size, 40 + 256 + 32 = 328, and offset 22, which is the 6
    // directory bytes plus the 16 entry bytes.
    const uint32_t size = uint32_t(image.size()), offset = 22;
    ico.append(reinterpret_cast<const char *>(&size), 4).append(reinterpret_cast<const char *>(&offset), 4);
    return ico + image;
}

} // namespace

TEST(PeTools, MakeRuntimeSetIconAndPeVersion)
{
    QTemporaryDir tmp;
    const QString dll = tmp.filePath("run.dll");
    ASSERT_EQ(vrltool({"make-runtime", dll, "3.1.2.4"}).code, 0);
    EXPECT_EQ(vrltool({"pe-version", dll}).out, "3.1.2.4\n");

    // Without a version the module carries vrltool's own (from its ELF note).
    const QString ours = tmp.filePath("ours.dll");
    ASSERT_EQ(vrltool({"make-runtime", ours}).code, 0);
    const ToolRun self = vrltool({"pe-version", VRLTOOL_PATH});
    EXPECT_FALSE(self.out.trimmed().isEmpty());
    EXPECT_EQ(vrltool({"pe-version", ours}).out, self.out);

    const QString exe = tmp.filePath("Menu.exe");
    writeFileAtomically(exe, readFileBytes(dll));
    const QString ico = tmp.filePath("Project.ico");
    writeFileAtomically(ico, tinyIco());
    const ToolRun set = vrltool({"set-icon", exe, ico});
    EXPECT_EQ(set.code, 0) << set.err.constData();
    // The icon read back from the executable must equal the icon file byte for byte.
    EXPECT_EQ(pe::firstIconOfFile(exe), tinyIco());
    // Setting the icon must leave the version resource as it was.
    EXPECT_EQ(vrltool({"pe-version", exe}).out, "3.1.2.4\n");

    // A file without a version prints an empty line.
    EXPECT_EQ(vrltool({"pe-version", ico}).out, "\n");
}

TEST(PeTools, FailuresAreReportedWithTheFileName)
{
    QTemporaryDir tmp;
    const QString text = tmp.filePath("notes.txt");
    writeFileAtomically(text, "not a program");
    const QString ico = tmp.filePath("a.ico");
    writeFileAtomically(ico, tinyIco());
    const ToolRun notPe = vrltool({"set-icon", text, ico});
    EXPECT_EQ(notPe.code, 1);
    EXPECT_TRUE(notPe.err.contains("is not a valid Windows executable")) << notPe.err.constData();
    EXPECT_TRUE(notPe.err.contains("notes.txt"));
    // A refused set-icon leaves the target file as it was.
    EXPECT_EQ(readFileBytes(text), "not a program");

    const QString dll = tmp.filePath("run.dll");
    ASSERT_EQ(vrltool({"make-runtime", dll}).code, 0);
    const ToolRun badIcon = vrltool({"set-icon", dll, text});
    EXPECT_EQ(badIcon.code, 1);
    EXPECT_TRUE(badIcon.err.contains("is not a valid icon file")) << badIcon.err.constData();

    EXPECT_EQ(vrltool({"set-icon", dll}).code, 2);
    EXPECT_EQ(vrltool({"pe-version"}).code, 2);
}
