#pragma once
// The object stream of the object clipboard: a design object's class name and every stored
// published property (plus the font colour and a memo's rich text), so that an object built
// from the stream equals the one written.
#include <QByteArray>
#include <QWidget>

namespace vrl {

// The object's stream; the name is not part of it.
QByteArray writeObjectStream(QWidget *object);
// The class name a stream was written for; empty when the data is no object stream.
QString objectStreamClassName(const QByteArray &stream);
// Sets the stream's properties on an object of the same class. Returns false, changing
// nothing, when the data is no object stream or was written for another class.
bool readObjectStream(QWidget *object, const QByteArray &stream);
// A new object of the stream's class with that parent, or nullptr.
QWidget *createFromObjectStream(const QByteArray &stream, QWidget *parent);

} // namespace vrl
