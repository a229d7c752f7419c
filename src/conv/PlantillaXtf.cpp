/*
 * Reads an .xtf template into a PlantillaXtf and paints it onto a sheet. LeerPlantillaXtf decodes
 * the bytes and walks them with QXmlStreamReader. It accepts only a bare xtf root that holds texto
 * elements, and passes each of those to LeerTexto, which checks every attribute and gathers the
 * element's text. Any deviation throws ErrorVelmoran through Fallo, with the source line.
 * PintarPlantillaXtf then substitutes the #name# values into each text, places the text in its
 * zone in device pixels, aligns it on its anchor and draws it rotated, saving and restoring the
 * painter's state around each text.
 */
#include "PlantillaXtf.h"

#include "DocumentoTform.h"
#include "common/Error.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
// Always throws, so callers such as SiNo may end without a return.
[[noreturn]] void Fallo(const QString &motivo, qint64 linea)
{
    throw ErrorVelmoran(QStringLiteral("%1 (línea %2)").arg(motivo).arg(linea));
}

double Numero(const QString &atributo, const QString &valor, qint64 linea, double minimo, double maximo)
{
    bool ok = false;
    // Surrounding spaces are accepted and the bounds are inclusive: x="1000" passes, "1000.5" or
    // an empty value fails.
    const double v = valor.trimmed().toDouble(&ok);
    if (!ok || v < minimo || v > maximo)
        Fallo(QStringLiteral("el valor «%1» del atributo «%2» no es válido").arg(valor, atributo), linea);
    return v;
}

// Only the exact uppercase letters are accepted; "s" or "Si" fail.
bool SiNo(const QString &atributo, const QString &valor, qint64 linea)
{
    if (valor == QLatin1String("S"))
        return true;
    if (valor == QLatin1String("N"))
        return false;
    Fallo(QStringLiteral("el valor «%1» del atributo «%2» no es válido (S o N)").arg(valor, atributo), linea);
}

TextoXtf LeerTexto(QXmlStreamReader &lector)
{
    TextoXtf t;
    // Taken from the start tag, before the loop below moves the reader past it.
    const qint64 linea = lector.lineNumber();
    t.linea = static_cast<int>(linea);
    // Attributes left out keep TextoXtf's defaults.
    for (const auto &a : lector.attributes()) {
        const QString n = a.qualifiedName().toString();
        const QString v = a.value().toString();
        if (n == QLatin1String("zona")) {
            if (v == QLatin1String("cabecera"))
                t.zona = TextoXtf::Cabecera;
            else if (v == QLatin1String("pie"))
                t.zona = TextoXtf::Pie;
            else if (v == QLatin1String("pagina"))
                t.zona = TextoXtf::Pagina;
            else
                Fallo(QStringLiteral("la zona «%1» no existe (cabecera, pie o pagina)").arg(v), linea);
        } else if (n == QLatin1String("x")) {
            // Only 0..1000 is accepted, so the negative "centre" value of TextoXtf is obtained
            // only by leaving the attribute out.
            t.x = Numero(n, v, linea, 0, 1000);
        } else if (n == QLatin1String("y")) {
            t.y = Numero(n, v, linea, 0, 1000);
        } else if (n == QLatin1String("alinear")) {
            if (v == QLatin1String("izquierda"))
                t.alineacion = Qt::AlignLeft;
            else if (v == QLatin1String("centro"))
                t.alineacion = Qt::AlignHCenter;
            else if (v == QLatin1String("derecha"))
                t.alineacion = Qt::AlignRight;
            else
                Fallo(QStringLiteral("la alineación «%1» no existe (izquierda, centro o derecha)").arg(v), linea);
        } else if (n == QLatin1String("angulo")) {
            t.angulo = Numero(n, v, linea, -360, 360);
        } else if (n == QLatin1String("tamano")) {
            t.tamano = Numero(n, v, linea, 1, 500);
        } else if (n == QLatin1String("fuente")) {
            // A list of fallback families: "Times New Roman, Arial" gives two trimmed names, while
            // "," gives none and fails.
            t.familias = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString &f : t.familias)
                f = f.trimmed();
            if (t.familias.isEmpty())
                Fallo(QStringLiteral("el atributo «fuente» está vacío"), linea);
        } else if (n == QLatin1String("negrita")) {
            t.negrita = SiNo(n, v, linea);
        } else if (n == QLatin1String("cursiva")) {
            t.cursiva = SiNo(n, v, linea);
        } else if (n == QLatin1String("color")) {
            // Only the six-digit form is accepted, so "#fff" or a colour name fails before
            // QColor::fromString sees it.
            static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!hex.match(v).hasMatch())
                Fallo(QStringLiteral("el color «%1» no es válido (#rrggbb)").arg(v), linea);
            t.color = QColor::fromString(v);
        } else if (n == QLatin1String("opacidad")) {
            t.opacidad = Numero(n, v, linea, 0, 1);
        } else {
            // Unknown attribute names are errors, not ignored.
            Fallo(QStringLiteral("contiene el atributo no admitido «%1» en «texto»").arg(n), linea);
        }
    }
    // Gathers character data up to this element's own end tag, which it consumes. Child elements
    // and undefined entities are rejected, and other tokens such as comments are skipped.
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        if (token == QXmlStreamReader::Characters)
            t.texto += lector.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
        else if (token == QXmlStreamReader::StartElement)
            Fallo(QStringLiteral("«texto» no puede contener el elemento «%1»").arg(lector.name()), lector.lineNumber());
        else if (token == QXmlStreamReader::EntityReference)
            Fallo(QStringLiteral("usa la entidad «&%1;», que no está definida").arg(lector.name()),
                  lector.lineNumber());
    }
    // Collapses line breaks and runs of spaces, so a text spread over several source lines draws
    // as one line.
    t.texto = t.texto.simplified();
    return t;
}
} // namespace

PlantillaXtf LeerPlantillaXtf(const QByteArray &bytes)
{
    // The XML declaration is replaced by the newlines it contained, so errors reported later still
    // carry the file's line numbers.
    QString texto = DecodificarXml(bytes);
    static const QRegularExpression declaracion(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    if (const auto m = declaracion.match(texto); m.hasMatch())
        texto.replace(0, m.capturedLength(), QString(m.captured(0).count(QLatin1Char('\n')), QLatin1Char('\n')));
    QXmlStreamReader lector(texto);
    PlantillaXtf plantilla;
    // Counts open elements: it becomes 1 at the xtf root. Because LeerTexto consumes each texto up
    // to its end tag, the EndElement case sees only xtf's own end.
    int profundidad = 0;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        switch (token) {
        // Fallo throws, so no break is needed before the next case.
        case QXmlStreamReader::DTD:
            Fallo(QStringLiteral("tiene una declaración DOCTYPE, que no está admitida"), lector.lineNumber());
        case QXmlStreamReader::StartElement:
            if (profundidad == 0) {
                if (lector.name() != QLatin1String("xtf"))
                    Fallo(QStringLiteral("el elemento raíz es «%1»; se esperaba «xtf»").arg(lector.name()),
                          lector.lineNumber());
                if (!lector.attributes().isEmpty())
                    Fallo(QStringLiteral("«xtf» no admite atributos"), lector.lineNumber());
                ++profundidad;
            } else if (lector.name() == QLatin1String("texto")) {
                plantilla.textos.append(LeerTexto(lector));
            } else {
                Fallo(QStringLiteral("contiene el elemento no admitido «%1»").arg(lector.name()), lector.lineNumber());
            }
            break;
        case QXmlStreamReader::EndElement: --profundidad; break;
        // Whitespace between elements is allowed; any other text is not.
        case QXmlStreamReader::Characters:
            if (!lector.isWhitespace())
                Fallo(QStringLiteral("«xtf» no puede contener texto suelto"), lector.lineNumber());
            break;
        default: break;
        }
    }
    // Malformed XML ends the loop at atEnd and is reported here with its column. The checks of
    // this code have already thrown inside the loop.
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("no es un XML bien formado (línea %1, columna %2): %3")
                                .arg(lector.lineNumber())
                                .arg(lector.columnNumber())
                                .arg(lector.errorString()));
    return plantilla;
}

void PintarPlantillaXtf(QPainter &pintor, const PlantillaXtf &plantilla, QSizeF hojaPx, double ppp, double bandaMm,
                        const QHash<QString, QString> &valores)
{
    // ppp is pixels per inch, and an inch is 25.4 mm: at 1200 ppp this is about 47.24 px/mm, so a
    // 15 mm band is about 708.7 px.
    const double pxPorMm = ppp / 25.4;
    const double banda = bandaMm * pxPorMm;
    for (const TextoXtf &t : plantilla.textos) {
        QString texto = t.texto;
        // "#fecha#" with valores {fecha: x} becomes x. Placeholders that have no key stay as
        // written.
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
            texto.replace(QLatin1Char('#') + it.key() + QLatin1Char('#'), it.value());
        // Skips a text that is blank after substitution, such as one holding only a placeholder
        // whose value is empty.
        if (texto.trimmed().isEmpty())
            continue;
        // Pagina spans the whole sheet, Cabecera the top band and Pie the bottom band.
        double arriba = 0, alto = hojaPx.height();
        if (t.zona == TextoXtf::Cabecera) {
            alto = banda;
        } else if (t.zona == TextoXtf::Pie) {
            arriba = hojaPx.height() - banda;
            alto = banda;
        }
        // A negative coordinate means centre: x on the sheet, y within the zone. For example, a
        // footer text with no y on a 297 mm sheet with 15 mm bands sits 289.5 mm from the top.
        const double ax = t.x < 0 ? hojaPx.width() / 2 : t.x * pxPorMm;
        const double ay = arriba + (t.y < 0 ? alto / 2 : t.y * pxPorMm);
        QFont fuente;
        fuente.setFamilies(t.familias);
        fuente.setPointSizeF(t.tamano);
        fuente.setBold(t.negrita);
        fuente.setItalic(t.cursiva);
        fuente.setHintingPreference(QFont::PreferNoHinting);
        // Measured on the painter's device, so the widths are in the same pixels as the anchor.
        const QFontMetricsF medidas(fuente, pintor.device());
        const double ancho = medidas.horizontalAdvance(texto);
        double dx = 0;
        // Alignment is relative to the anchor: centred text straddles it and right-aligned text
        // ends at it.
        if (t.alineacion & Qt::AlignHCenter)
            dx = -ancho / 2;
        else if (t.alineacion & Qt::AlignRight)
            dx = -ancho;
        // Puts the baseline so that the box from ascent to descent is centred vertically on the
        // anchor.
        const double dy = (medidas.ascent() - medidas.descent()) / 2;
        // Keeps the opacity, font, pen and transform from carrying over to the next text or to the
        // page.
        pintor.save();
        pintor.setOpacity(t.opacidad);
        pintor.setFont(fuente);
        pintor.setPen(t.color);
        pintor.translate(ax, ay);
        // Translating first makes the rotation turn around the anchor. Positive Qt angles turn
        // clockwise on a y-down device, so the negation makes angulo counter-clockwise.
        pintor.rotate(-t.angulo);
        pintor.drawText(QPointF(dx, dy), texto);
        pintor.restore();
    }
}
