// The object stream of the clipboard: an object built from the stream equals the one written.
#include <QMetaProperty>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/objectstream.h"
#include "objects/vlnmemo.h"
#include "text/exceptions.h"

using namespace vrl;

namespace {

// Moves every stored property of the object away from its constructor's value.
void changeEverything(QObject *o)
{
    const QMetaObject *mo = o->metaObject();
    // Starting at propertyOffset limits the loop to properties declared by the object's most
    // derived class; inherited QWidget properties are left alone.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isWritable() || !p.isStored())
            continue;
        const QVariant v = p.read(o);
        QVariant next;
        if (p.isEnumType()) {
            const QMetaEnum e = p.enumerator();
            // Takes the last key's value, or the first key's value when the property already holds
            // the last one. For keys 0, 1, 2 and a current value of 2, this gives 0, so the value
            // changes whenever the enum has more than one key.
            next = e.value(e.keyCount() - 1) == v.toInt() ? e.value(0) : e.value(e.keyCount() - 1);
        } else {
            switch (p.metaType().id()) {
            case QMetaType::Bool: next = !v.toBool(); break;
            case QMetaType::Int: next = v.toInt() + 3; break;
            case QMetaType::QString: next = QString("S_") + p.name(); break;
            case QMetaType::QStringList: next = QStringList{"one", p.name()}; break;
            case QMetaType::QFont: next = QFont("Courier New", 15); break;
            case QMetaType::QPixmap: {
                QPixmap pm(5, 2);
                pm.fill(Qt::blue);
                next = pm;
                break;
            }
            // Properties of any other type keep their constructor values and are compared as such.
            default: continue;
            }
        }
        // A setter may throw the project's Exception for a value it rejects. Catching it lets the
        // loop go on with the remaining properties.
        try {
            o->setProperty(p.name(), next);
        } catch (const Exception &) {
            // a value the property refuses: it keeps its own
        }
    }
}

void expectSame(QObject *a, QObject *b, const QString &cls)
{
    const QMetaObject *mo = a->metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // A timer pointer would differ between any two objects. Name is skipped because the copy
        // is expected to come back unnamed.
        if (!p.isReadable() || p.metaType().id() == qMetaTypeId<QTimer *>() || qstrcmp(p.name(), "Name") == 0)
            continue;
        const QVariant va = p.read(a), vb = p.read(b);
        // Pixmaps are compared through their images, so the pixel content decides equality.
        if (p.metaType().id() == QMetaType::QPixmap)
            EXPECT_EQ(va.value<QPixmap>().toImage(), vb.value<QPixmap>().toImage()) << cls.toStdString() << "." << p.name();
        else
            EXPECT_EQ(va, vb) << cls.toStdString() << "." << p.name() << " " << va.toString().toStdString()
                              << " / " << vb.toString().toStdString();
    }
    // The font colour is checked through the design-object interface, outside the property loop.
    EXPECT_EQ(asDesignObject(a)->fontColor(), asDesignObject(b)->fontColor());
}

} // namespace

TEST(ObjectStream, EveryClassComesBackEqual)
{
    for (const QString &cls : designObjectClassNames()) {
        std::unique_ptr<QWidget> original(createDesignObject(cls, nullptr));
        changeEverything(original.get());
        // Left, a move handler's code list and the font colour get explicit values on top of the
        // generic changes, so these also differ from a fresh object.
        original->setProperty("Left", 31);
        original->setProperty("CodeMMove", QStringList{"MESSAGE(move)"});
        asDesignObject(original.get())->setFontColor(clRed);
        original->setObjectName("Original1");
        const QByteArray stream = writeObjectStream(original.get());
        // The class name is read straight from the stream, without building an object.
        EXPECT_EQ(objectStreamClassName(stream), cls);
        // The class to build is taken from the stream itself; a null result means the stream was
        // not accepted.
        std::unique_ptr<QWidget> copy(createFromObjectStream(stream, nullptr));
        ASSERT_TRUE(copy) << cls.toStdString();
        EXPECT_EQ(designObjectClassName(copy.get()), cls);
        EXPECT_EQ(copy->objectName(), "") << "the stream holds no name";
        expectSame(original.get(), copy.get(), cls);
    }
}

TEST(ObjectStream, ValuesEqualToTheDefaultsAreKeptToo)
{
    // Each value set here is expected to come back as set, even where it may match what a new
    // object would already hold.
    std::unique_ptr<QWidget> bar(createDesignObject("TVLNProgress", nullptr));
    bar->setProperty("Position", 0);
    bar->setProperty("DragPosition", true);
    std::unique_ptr<QWidget> barCopy(createFromObjectStream(writeObjectStream(bar.get()), nullptr));
    EXPECT_EQ(barCopy->property("Position").toInt(), 0);
    EXPECT_TRUE(barCopy->property("DragPosition").toBool());

    std::unique_ptr<QWidget> image(createDesignObject("TVLNImage", nullptr));
    image->setProperty("Stretch", false);
    std::unique_ptr<QWidget> imageCopy(createFromObjectStream(writeObjectStream(image.get()), nullptr));
    EXPECT_FALSE(imageCopy->property("Stretch").toBool());
}

// The bounds are read last: an edit without auto size keeps its height, though its font,
// read after the height, would size an edit with auto size anew.
TEST(ObjectStream, AnEditWithoutAutoSizeKeepsItsHeight)
{
    std::unique_ptr<QWidget> edit(createDesignObject("TVLNEdit", nullptr));
    edit->setProperty("AutoSize", false);
    edit->setProperty("Height", 60);
    std::unique_ptr<QWidget> copy(createFromObjectStream(writeObjectStream(edit.get()), nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->height(), 60);
    EXPECT_FALSE(copy->property("AutoSize").toBool());
}

TEST(ObjectStream, MemoKeepsItsFormattedText)
{
    TVLNMemo memo;
    memo.setRichText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b bold\\b0  plain\\par}");
    std::unique_ptr<QWidget> copy(createFromObjectStream(writeObjectStream(&memo), nullptr));
    auto *pasted = qobject_cast<TVLNMemo *>(copy.get());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->richText(), memo.richText());
}

TEST(ObjectStream, RefusesForeignData)
{
    std::unique_ptr<QWidget> label(createDesignObject("TVLNLabel", nullptr));
    std::unique_ptr<QWidget> edit(createDesignObject("TVLNEdit", nullptr));
    const QByteArray stream = writeObjectStream(label.get());
    // A stream written by one class is refused by an object of another class. Plain garbage and a
    // stream cut in half are refused as well.
    EXPECT_FALSE(readObjectStream(edit.get(), stream)) << "another class";
    EXPECT_FALSE(readObjectStream(label.get(), "garbage"));
    EXPECT_FALSE(readObjectStream(label.get(), stream.left(stream.size() / 2)));
    EXPECT_EQ(createFromObjectStream("garbage", nullptr), nullptr);
    QWidget plain;
    // A plain QWidget is not a design object, so writing it yields an empty stream.
    EXPECT_TRUE(writeObjectStream(&plain).isEmpty());
}
