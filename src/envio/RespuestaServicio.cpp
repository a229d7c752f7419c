/*
 * Turns the service's raw reply into a RespuestaServicio. TextoRespuesta decodes the bytes,
 * InterpretarRespuesta classifies the reply by its first line, and ExpedienteLegible prepares an
 * accepted number for messages.
 */
#include "envio/RespuestaServicio.h"

#include "common/Error.h"
#include "common/Texto1252.h"

#include <QRegularExpression>
#include <QStringConverter>

namespace {

const QString kComprobar = QStringLiteral(
    " Es posible que la solicitud haya quedado registrada: antes de enviarla de nuevo, compruebe con la "
    "administración si consta como presentada.");

} // namespace

QString TextoRespuesta(const QByteArray &cuerpo)
{
    // Stateless, so hasError reflects only these bytes; a single invalid sequence makes the whole
    // body Windows-1252.
    auto decodificador = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = decodificador(cuerpo);
    return decodificador.hasError() ? De1252(cuerpo) : texto;
}

QString ExpedienteLegible(const QString &expediente)
{
    if (expediente.isEmpty())
        return QStringLiteral("(ninguno)");
    // The line and paragraph separators break a message's lines as a line break does.
    const auto Legible = [](QChar c) {
        return c.isPrint() && c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph;
    };
    QString r;
    // Counted in UTF-16 units. For example, a 250-character number shows its first 200 characters
    // followed by an ellipsis.
    for (const QChar c : expediente.left(200))
        r += Legible(c) ? c : QChar(u'?');
    return expediente.size() > 200 ? r + QStringLiteral("…") : r;
}

RespuestaServicio InterpretarRespuesta(const QByteArray &cuerpo)
{
    const QString texto = TextoRespuesta(cuerpo).trimmed();
    if (texto.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El servidor ha respondido sin ningún contenido.") + kComprobar);
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    const QStringList lineas = texto.split(saltos);
    RespuestaServicio r;
    const QString &primera = lineas.first();
    // Compared exactly, and only the body's outer ends were trimmed, so a first line "OK " or "ok"
    // falls through to Pagina.
    if (primera == QLatin1String("OK")) {
        r.tipo = TipoRespuesta::Aceptada;
        // Not trimmed, and empty when there is no second line; the number is accepted whatever it
        // holds.
        r.expediente = lineas.value(1);
    } else if (primera == QLatin1String("ERROR")) {
        r.tipo = TipoRespuesta::Rehusada;
        r.mensaje = lineas.value(1).trimmed();
        if (r.mensaje.isEmpty())
            r.mensaje = QStringLiteral("El servidor ha rechazado la solicitud sin indicar el motivo.");
    } else {
        r.tipo = TipoRespuesta::Pagina;
        // The raw bytes rather than the trimmed text, so the page is kept exactly as received.
        r.pagina = cuerpo;
    }
    return r;
}
