#pragma once
// Metafiles written record by record for the tests: a red rectangle, filled without an outline,
// on an otherwise empty picture.
#include <QByteArray>
#include <QRect>
#include <QtEndian>

#include <initializer_list>

namespace vrl::test {

class LittleEndian {
public:
    LittleEndian &u16(int v)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        bytes.append(b, 2);
        return *this;
    }
    LittleEndian &u32(qint64 v)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(v), b);
        bytes.append(b, 4);
        return *this;
    }
    QByteArray bytes;
};

// One Windows metafile record: its size in 16-bit words, the function, the parameters.
inline QByteArray wmfRecord(int function, std::initializer_list<int> words)
{
    LittleEndian r;
    r.u32(3 + qint64(words.size())).u16(function);
    for (int w : words)
        r.u16(w);
    return r.bytes;
}

struct WmfRectangle {
    QRect box{0, 0, 100, 60};      // the placeable header's box and the window (x, y, width, height)
    int inch = 96;                 // metafile units per inch
    QRect rect{20, 10, 60, 40};    // the red rectangle
    bool placeable = true;
};

inline QByteArray redRectangleWmf(const WmfRectangle &m = {})
{
    QByteArray records;
    records += wmfRecord(0x020B, {m.box.top(), m.box.left()});          // SETWINDOWORG y, x
    records += wmfRecord(0x020C, {m.box.height(), m.box.width()});      // SETWINDOWEXT y, x
    records += wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0});              // CREATEBRUSHINDIRECT solid, red
    records += wmfRecord(0x012D, {0});                                 // SELECTOBJECT brush
    records += wmfRecord(0x02FA, {5, 0, 0, 0, 0});                      // CREATEPENINDIRECT null pen
    records += wmfRecord(0x012D, {1});                                 // SELECTOBJECT pen
    records += wmfRecord(0x041B, {m.rect.top() + m.rect.height(), m.rect.left() + m.rect.width(), m.rect.top(),
                                  m.rect.left()});                     // RECTANGLE bottom, right, top, left
    records += wmfRecord(0x0000, {});                                  // EOF

    LittleEndian header;   // META_HEADER: memory metafile, 9 words, version 3
    header.u16(1).u16(9).u16(0x0300).u32((18 + records.size()) / 2).u16(2).u32(8).u16(0);
    QByteArray file;
    if (m.placeable) {
        LittleEndian p;
        p.u32(0x9AC6CDD7).u16(0).u16(m.box.left()).u16(m.box.top()).u16(m.box.left() + m.box.width())
            .u16(m.box.top() + m.box.height()).u16(m.inch).u32(0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(p.bytes.constData() + 2 * i);
        p.u16(checksum);
        file = p.bytes;
    }
    return file + header.bytes + records;
}

struct EmfRectangle {
    QSize picture{100, 60};        // the frame, in pixels at 96 per inch
    QRect bounds{0, 0, 100, 60};   // the drawn part, in device pixels
    QRect rect{20, 10, 60, 40};
};

// The reference device has 96 pixels per inch as well (1024 x 768 pixels on 270.93 x 203.2 mm).
inline QByteArray redRectangleEmf(const EmfRectangle &m = {})
{
    auto hundredthsMm = [](int px) { return qRound(px * 2540.0 / 96.0); };
    QByteArray records;
    LittleEndian r;
    r.u32(39).u32(24).u32(1).u32(0).u32(0x000000FF).u32(0);   // CREATEBRUSHINDIRECT 1: solid red
    r.u32(37).u32(12).u32(1);                                 // SELECTOBJECT 1
    r.u32(37).u32(12).u32(0x80000008);                        // SELECTOBJECT the stock null pen
    r.u32(43).u32(24).u32(m.rect.left()).u32(m.rect.top()).u32(m.rect.left() + m.rect.width())
        .u32(m.rect.top() + m.rect.height());                 // RECTANGLE
    r.u32(14).u32(20).u32(0).u32(16).u32(20);                 // EOF
    records = r.bytes;

    LittleEndian h;
    h.u32(1).u32(88);
    h.u32(m.bounds.left()).u32(m.bounds.top()).u32(m.bounds.right()).u32(m.bounds.bottom());
    h.u32(0).u32(0).u32(hundredthsMm(m.picture.width()) - 1).u32(hundredthsMm(m.picture.height()) - 1);
    h.u32(0x464D4520).u32(0x10000).u32(88 + records.size()).u32(6).u16(2).u16(0);
    h.u32(0).u32(0).u32(0);                                   // no description, no palette
    h.u32(1024).u32(768).u32(271).u32(203);                   // the device in pixels and millimetres
    return h.bytes + records;
}

} // namespace vrl::test
