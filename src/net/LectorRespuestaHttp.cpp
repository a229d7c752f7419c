/*
 * Parses one HTTP answer incrementally. Anadir appends the bytes to m_pendiente, runs LeerCabecera
 * until a final head is read, then steps LeerCuerpo until it needs more bytes. The Fase value
 * drives a state machine: from Cabecera, the body goes through Longitud, or through TamanoTrozo →
 * DatosTrozo → FinTrozo repeating until Remolque, or through HastaCierre, and every path ends in
 * Completa. FinDeConexion finishes the HastaCierre case. Oversized heads or lines and any
 * malformed syntax raise through NoValida.
 */
#include "net/LectorRespuestaHttp.h"

#include "common/Error.h"

namespace {

constexpr qsizetype kMaxCabecera = 64 * 1024; // status line and headers together
constexpr qsizetype kMaxLinea = 8 * 1024; // a chunk size or trailer line

[[noreturn]] void NoValida() { throw ErrorVelmoran(QStringLiteral("La respuesta del servidor no es válida.")); }

// Empty text counts as not digits, so an empty code or length is rejected.
bool SoloDigitos(const QByteArray &texto)
{
    if (texto.isEmpty())
        return false;
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

LectorRespuestaHttp::LectorRespuestaHttp(bool aConnect) : m_aConnect(aConnect) { }

QByteArray LectorRespuestaHttp::Cabecera(const QByteArray &nombre) const
{
    for (const auto &[clave, valor] : m_cabeceras)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

void LectorRespuestaHttp::Anadir(const QByteArray &datos)
{
    // Bytes after a complete answer are dropped without being buffered.
    if (m_fase == Fase::Completa)
        return;
    m_pendiente += datos;
    // An interim 1xx head is consumed but leaves the phase at Cabecera, so the loop tries again on
    // what remains. "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n…" arriving together is
    // handled in one call. The loop stops when a pass consumes nothing.
    while (m_fase == Fase::Cabecera) {
        const qsizetype antes = m_pendiente.size();
        LeerCabecera();
        if (m_fase == Fase::Cabecera && m_pendiente.size() == antes)
            return; // the head is not complete yet
    }
    // LeerCuerpo returns true while it makes progress and false when it needs more bytes.
    while (m_fase != Fase::Completa && LeerCuerpo()) {
    }
}

bool LectorRespuestaHttp::FinDeConexion()
{
    if (m_fase == Fase::HastaCierre)
        m_fase = Fase::Completa;
    return m_fase == Fase::Completa;
}

// Returns the next line without its LF and any CR. With no LF yet, it raises once more than
// kMaxLinea bytes are waiting.
bool LectorRespuestaHttp::TomarLinea(QByteArray *linea)
{
    const qsizetype nl = m_pendiente.indexOf('\n');
    if (nl < 0) {
        if (m_pendiente.size() > kMaxLinea)
            NoValida();
        return false;
    }
    *linea = m_pendiente.left(nl);
    if (linea->endsWith('\r'))
        linea->chop(1);
    m_pendiente.remove(0, nl + 1);
    return true;
}

// Scans without consuming until the blank line that ends the head. A partial head stays in
// m_pendiente and is scanned again on the next call.
void LectorRespuestaHttp::LeerCabecera()
{
    QList<QByteArray> lineas;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype nl = m_pendiente.indexOf('\n', pos);
        // A newline beyond the limit counts as not found. In that case the buffer is already over
        // the limit, so the call raises.
        if (nl < 0 || nl > kMaxCabecera) {
            if (m_pendiente.size() > kMaxCabecera)
                NoValida();
            return;
        }
        QByteArray linea = m_pendiente.mid(pos, nl - pos);
        if (linea.endsWith('\r'))
            linea.chop(1);
        pos = nl + 1;
        if (linea.isEmpty()) {
            if (lineas.isEmpty())
                continue; // blank lines before the status line are tolerated
            break;
        }
        lineas.append(linea);
    }
    m_pendiente.remove(0, pos);

    // Status line: HTTP/1.x SP code [SP reason]
    const QByteArray &estado = lineas.first();
    // In "HTTP/1.1 200 OK", index 8 is the space, 9–11 the code, and 12 must be a space or the
    // end. "HTTP/1.1 20" is too short.
    if (!estado.startsWith("HTTP/1.") || estado.size() < 12 || estado.at(8) != ' ')
        NoValida();
    const QByteArray codigo = estado.mid(9, 3);
    if (!SoloDigitos(codigo) || (estado.size() > 12 && estado.at(12) != ' '))
        NoValida();
    m_estado = codigo.toInt();
    if (m_estado < 100 || m_estado > 599)
        NoValida();

    m_cabeceras.clear();
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray &linea = lineas.at(i);
        // A folded continuation line is joined to the previous header's value with one space. It
        // cannot come first.
        if (linea.startsWith(' ') || linea.startsWith('\t')) {
            if (m_cabeceras.isEmpty())
                NoValida();
            m_cabeceras.last().second += ' ' + linea.trimmed();
            continue;
        }
        const qsizetype dosPuntos = linea.indexOf(':');
        // Rejects a line with no colon as well as one with an empty name.
        if (dosPuntos <= 0)
            NoValida();
        const QByteArray nombre = linea.left(dosPuntos);
        if (nombre.contains(' ') || nombre.contains('\t'))
            NoValida();
        m_cabeceras.append({nombre, linea.mid(dosPuntos + 1).trimmed()});
    }

    // Interim answers leave the phase at Cabecera so the next head is read. Their headers are
    // cleared when that head is parsed.
    if (m_estado < 200 && m_estado != 101)
        return; // interim answer: the real one follows

    // These answers carry no body: 2xx to CONNECT, 101 (the only code below 200 left here), 204
    // and 304.
    if ((m_aConnect && m_estado < 300) || m_estado < 200 || m_estado == 204 || m_estado == 304) {
        m_fase = Fase::Completa;
        return;
    }

    QList<QByteArray> codificaciones;
    QList<QByteArray> longitudes;
    // Repeated headers and comma lists are all gathered. For example, "Content-Length: 5, 5" gives
    // two entries.
    for (const auto &[clave, valor] : m_cabeceras) {
        if (clave.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            codificaciones += valor.split(',');
        else if (clave.compare("Content-Length", Qt::CaseInsensitive) == 0)
            longitudes += valor.split(',');
    }
    // Transfer-Encoding wins over Content-Length. Only a last coding of "chunked" gives chunk
    // framing; any other coding means the body runs until the connection closes.
    if (!codificaciones.isEmpty()) {
        m_fase = codificaciones.last().trimmed().toLower() == "chunked" ? Fase::TamanoTrozo : Fase::HastaCierre;
        return;
    }
    // All length values must match: "10, 10" passes, "10, 12" raises. At most 18 digits keeps the
    // value inside qint64.
    if (!longitudes.isEmpty()) {
        const QByteArray primera = longitudes.first().trimmed();
        for (const QByteArray &l : longitudes)
            if (l.trimmed() != primera)
                NoValida();
        if (!SoloDigitos(primera) || primera.size() > 18)
            NoValida();
        m_longitudAnunciada = primera.toLongLong();
        m_restante = m_longitudAnunciada;
        m_fase = m_restante == 0 ? Fase::Completa : Fase::Longitud;
        return;
    }
    m_fase = Fase::HastaCierre;
}

bool LectorRespuestaHttp::LeerCuerpo()
{
    switch (m_fase) {
    case Fase::Longitud:
    case Fase::DatosTrozo: {
        // Takes what is both wanted and available. With 10 bytes remaining and 4 buffered, 4 are
        // taken and 6 remain.
        const qsizetype n = qMin<qint64>(m_restante, m_pendiente.size());
        if (n == 0)
            return false;
        m_cuerpo.append(m_pendiente.constData(), n);
        m_pendiente.remove(0, n);
        m_restante -= n;
        if (m_restante == 0)
            m_fase = m_fase == Fase::Longitud ? Fase::Completa : Fase::FinTrozo;
        return true;
    }
    // Takes everything buffered and returns false because nothing is left. Later bytes arrive
    // through Anadir.
    case Fase::HastaCierre:
        m_cuerpo += m_pendiente;
        m_pendiente.clear();
        return false;
    case Fase::TamanoTrozo: {
        QByteArray linea;
        if (!TomarLinea(&linea))
            return false;
        // Chunk extensions after ';' are ignored.
        const qsizetype punto = linea.indexOf(';');
        const QByteArray tamano = (punto < 0 ? linea : linea.left(punto)).trimmed();
        // At most 15 hex digits (60 bits) cannot overflow qint64. "1A" gives 26.
        if (tamano.isEmpty() || tamano.size() > 15)
            NoValida();
        m_restante = 0;
        for (char c : tamano) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                NoValida();
            m_restante = m_restante * 16 + d;
        }
        // A size of 0 ends the data; trailer lines follow.
        m_fase = m_restante == 0 ? Fase::Remolque : Fase::DatosTrozo;
        return true;
    }
    case Fase::FinTrozo: {
        QByteArray linea;
        if (!TomarLinea(&linea))
            return false;
        // The line after a chunk's data must be empty, which is the CRLF ending the chunk.
        if (!linea.isEmpty())
            NoValida();
        m_fase = Fase::TamanoTrozo;
        return true;
    }
    case Fase::Remolque: {
        QByteArray linea;
        if (!TomarLinea(&linea))
            return false;
        // Trailer lines are skipped, not stored, until the blank line that completes the answer.
        if (linea.isEmpty())
            m_fase = Fase::Completa;
        return true;
    }
    case Fase::Cabecera:
    case Fase::Completa: return false;
    }
    return false;
}
