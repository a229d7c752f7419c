// Hand-written table: Qt 6.4 without ICU names only UTF and Latin-1 encodings, and the
// 32 bytes 0x80..0x9F are the whole difference between Windows-1252 and Latin-1.
#include "Texto1252.h"
#include "Error.h"

namespace {
// Unicode of bytes 0x80..0x9F; the unassigned ones (81, 8D, 8F, 90, 9D) keep their C1 value.
constexpr char16_t kAltos[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

int Byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c)
            return 0x80 + i;
    return -1;
}

QString De1252(const QByteArray &bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        destino[i] = (b >= 0x80 && b < 0xA0) ? QChar(kAltos[b - 0x80]) : QChar(b);
    }
    return texto;
}

qsizetype PrimerNoRepresentable1252(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (Byte1252(texto[i].unicode()) < 0)
            return i;
    return -1;
}

QByteArray A1252(const QString &texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    const auto *origen = reinterpret_cast<const char16_t *>(texto.constData());
    char *destino = bytes.data();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = origen[i];
        const int b = c < 0x80 ? c : Byte1252(c);
        if (b < 0)
            throw ErrorVelmoran(
                QStringLiteral("El carácter «%1» (U+%2) no se puede guardar: "
                               "solo se admiten los caracteres de Windows-1252.")
                    .arg(texto.mid(i, texto[i].isHighSurrogate() ? 2 : 1))
                    .arg(QString::number(texto[i].unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper()));
        destino[i] = static_cast<char>(b);
    }
    return bytes;
}
