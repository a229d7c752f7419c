// Hand-written encoder: the symbol must be exactly code set A with no set changes, which
// general barcode libraries do not promise; drawing is plain QPainter rectangles.
#include "CodigoBarras.h"

#include "common/Error.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

namespace {
// Bar/space widths of symbol values 0..105 (six elements, eleven modules each).
constexpr const char *kPatrones[106]
    = {"212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
       "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
       "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
       "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
       "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
       "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
       "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
       "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
       "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
       "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
// Seven widths where every other pattern has six, so the symbol both starts and ends on a bar;
// their sum of 13 modules is part of the 35 fixed modules in AnchoCode128A.
constexpr const char *kParada = "2331112";

// Turns each digit character of a pattern into a width in modules by subtracting '0', appending
// the widths in order, so bar and space alternate exactly as written.
void AnadirPatron(QList<int> &destino, const char *patron)
{
    for (const char *p = patron; *p; ++p)
        destino.append(*p - '0');
}
} // namespace

// Maps by code point alone: 'A' (65) gives 33, a tab (9) gives 73, and a lowercase 'a' (97) falls
// through to 0, so it is drawn as a space.
int ValorCode128A(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 32 && u <= 95)
        return u - 32;
    if (u < 32)
        return u + 64;
    return 0;
}

// Example for "AB": values 33 and 34 give 103 + 33*1 + 34*2 = 204, and 204 % 103 = 101. The sum is
// kept in long long so long texts cannot overflow before the modulo.
int SimboloControlCode128(const QList<int> &valoresDatos)
{
    long long suma = kValorInicioA;
    for (qsizetype i = 0; i < valoresDatos.size(); ++i)
        suma += static_cast<long long>(valoresDatos[i]) * (i + 1);
    return static_cast<int>(suma % 103);
}

// Every value produced indexes kPatrones in range: data values stay within 0..95, the start is 103
// and the check is below 103.
QList<int> SimbolosCode128A(const QString &texto)
{
    QList<int> datos;
    datos.reserve(texto.size());
    for (QChar c : texto)
        datos.append(ValorCode128A(c));
    QList<int> simbolos{kValorInicioA};
    simbolos += datos;
    simbolos.append(SimboloControlCode128(datos));
    return simbolos;
}

// Each symbol contributes six widths and the stop seven, so a text of n characters yields
// 6*(n+2)+7 widths, always an odd count beginning and ending with a bar.
QList<int> PatronCode128A(const QString &texto)
{
    QList<int> anchos;
    for (int v : SimbolosCode128A(texto))
        AnadirPatron(anchos, kPatrones[v]);
    AnadirPatron(anchos, kParada);
    return anchos;
}

// Eleven modules per data character, plus start (11), check (11) and stop (13) modules: 10
// characters give 145 pixels.
int AnchoCode128A(qsizetype caracteres) { return static_cast<int>(11 * caracteres + 35); }

// The 1 is the left margin at x = 1: (300 - 1 - 35) / 11 = 24, and 24 characters need 299 + 1 =
// 300 pixels, exactly the width, while 25 would need 310.
int MaximoCaracteresCodigoBarras() { return (kAnchoCodigoBarras - 1 - 35) / 11; }

// A null picture is replaced by one of the standard size, so the width check below always has a
// real width to compare against.
void GenerarCodigoBarras(QImage &imagen, const QString &texto)
{
    if (imagen.isNull())
        imagen = QImage(kAnchoCodigoBarras, kAltoCodigoBarras, QImage::Format_RGB32);
    // The extra pixel is the left margin; the last bar may end on the picture's last column. The
    // maximum in the message comes from this picture's width, clamped at 0 for very narrow
    // pictures.
    if (AnchoCode128A(texto.size()) + 1 > imagen.width())
        throw ErrorVelmoran(QStringLiteral("El texto del código de barras «%1» es demasiado largo: tiene %2 "
                                           "caracteres y en la imagen caben %3.")
                                .arg(texto)
                                .arg(texto.size())
                                .arg(std::max(0, (imagen.width() - 1 - 35) / 11)));
    // The white fill also leaves the margin and the rows below the bars (from y = 31 to 36) blank.
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setPen(Qt::NoPen);
    int x = 1;
    // Widths alternate bar, space, bar starting from a bar, so the colour flips after each
    // element.
    bool barra = true;
    for (int ancho : PatronCode128A(texto)) {
        pintor.fillRect(x, 1, ancho, kAltoBarras, barra ? Qt::black : Qt::white);
        x += ancho;
        barra = !barra;
    }
}

// Always draws on a fresh picture of the standard size; QBuffer writes the encoded bytes straight
// into datos.
QByteArray CodigoBarrasJPEG(const QString &texto)
{
    QImage imagen(kAnchoCodigoBarras, kAltoCodigoBarras, QImage::Format_RGB32);
    GenerarCodigoBarras(imagen, texto);
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "JPG", 100))
        throw ErrorVelmoran(QStringLiteral("No se pudo codificar la imagen del código de barras como JPEG."));
    return datos;
}
