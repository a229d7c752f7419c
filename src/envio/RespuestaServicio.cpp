#include "envio/RespuestaServicio.h"

#include "common/Error.h"
#include "common/Texto1252.h"
#include "draft/CodigoBarras.h"

#include <QRegularExpression>
#include <QStringConverter>

namespace {

// A number as the user may read it in a message: control characters shown as '?', cut short.
QString Legible(const QString &texto)
{
    QString r;
    for (const QChar c : texto.left(40))
        r += c.isPrint() ? c : QChar(u'?');
    return texto.size() > 40 ? r + QStringLiteral("…") : r;
}

const QString kComprobar = QStringLiteral(
    " Es posible que la solicitud haya quedado registrada: antes de enviarla de nuevo, compruebe con la "
    "administración si consta como presentada.");

} // namespace

QString TextoRespuesta(const QByteArray &cuerpo)
{
    auto decodificador = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = decodificador(cuerpo);
    return decodificador.hasError() ? De1252(cuerpo) : texto;
}

void ComprobarExpediente(const QString &expediente)
{
    if (expediente.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El servidor no ha devuelto ningún número de expediente."));
    if (expediente.size() > MaximoCaracteresCodigoBarras())
        throw ErrorVelmoran(
            QStringLiteral("El número de expediente devuelto por el servidor («%1») tiene más de %2 caracteres.")
                .arg(Legible(expediente))
                .arg(MaximoCaracteresCodigoBarras()));
    static const QRegularExpression valido(QStringLiteral("^[A-Z0-9./-]+$"));
    if (!valido.match(expediente).hasMatch())
        throw ErrorVelmoran(QStringLiteral("El número de expediente devuelto por el servidor («%1») tiene caracteres "
                                           "que no pueden figurar en el código de barras.")
                                .arg(Legible(expediente)));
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
    if (primera == QLatin1String("OK")) {
        r.tipo = TipoRespuesta::Aceptada;
        r.expediente = lineas.value(1);
        try {
            ComprobarExpediente(r.expediente);
        } catch (const ErrorVelmoran &e) {
            throw ErrorVelmoran(QStringLiteral("El servidor ha aceptado la solicitud, pero no se puede generar su "
                                               "justificante. ")
                                + e.mensaje() + kComprobar);
        }
    } else if (primera == QLatin1String("ERROR")) {
        r.tipo = TipoRespuesta::Rehusada;
        r.mensaje = lineas.value(1).trimmed();
        if (r.mensaje.isEmpty())
            r.mensaje = QStringLiteral("El servidor ha rechazado la solicitud sin indicar el motivo.");
    } else {
        r.tipo = TipoRespuesta::Pagina;
        r.pagina = cuerpo;
    }
    return r;
}
