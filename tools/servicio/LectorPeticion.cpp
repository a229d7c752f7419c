/*
 * Buffers one HTTP request: bytes pile up until the head ends, the head is parsed once, and the
 * request is complete when Content-Length more bytes are in. Bytes past that go to m_sobrante, and
 * a malformed head marks the request invalid and complete at once.
 */
#include "LectorPeticion.h"

namespace {
constexpr qsizetype kMaxCabecera = 1024 * 1024;
constexpr qint64 kMaxCuerpo = 512LL * 1024 * 1024;
} // namespace

QByteArray LectorPeticion::Cabecera(const QByteArray &nombre) const
{
    // Names match case-insensitively and the first of repeated headers wins; a missing header
    // gives an empty array.
    for (const auto &[clave, valor] : m_cabeceras)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

bool LectorPeticion::Anadir(const QByteArray &datos)
{
    if (m_completa) {
        m_sobrante += datos;
        return true;
    }
    m_bruta += datos;
    if (m_finCabecera < 0 && !LeerCabecera())
        return m_completa;
    // Example: a 120-byte head with Content-Length 10 gives total 130; if 150 bytes are in, the
    // last 20 move to m_sobrante.
    const qint64 total = m_finCabecera + m_longitud;
    if (m_bruta.size() >= total) {
        m_sobrante = m_bruta.mid(total);
        m_bruta.truncate(total);
        m_completa = true;
    }
    return m_completa;
}

bool LectorPeticion::LeerCabecera()
{
    // The head ends at the earlier of a blank CRLF line or a blank LF line; largo counts the
    // terminator so m_finCabecera points at the first body byte.
    qsizetype fin = m_bruta.indexOf("\r\n\r\n");
    qsizetype largo = 4;
    const qsizetype finLf = m_bruta.indexOf("\n\n");
    if (finLf >= 0 && (fin < 0 || finLf < fin)) {
        fin = finLf;
        largo = 2;
    }
    if (fin < 0) {
        // With no end of head after 1 MiB, the request is given up as invalid.
        if (m_bruta.size() > kMaxCabecera)
            m_invalida = m_completa = true;
        return false;
    }
    m_finCabecera = fin + largo;
    const QList<QByteArray> lineas = m_bruta.left(fin).split('\n');
    const QList<QByteArray> partes = lineas.first().trimmed().split(' ');
    if (partes.size() != 3 || !partes.at(2).startsWith("HTTP/")) {
        m_invalida = m_completa = true;
        return false;
    }
    m_metodo = partes.at(0);
    m_objetivo = partes.at(1);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray linea = lineas.at(i).trimmed();
        const qsizetype dosPuntos = linea.indexOf(':');
        if (dosPuntos <= 0) {
            m_invalida = m_completa = true;
            return false;
        }
        m_cabeceras.append({linea.left(dosPuntos).trimmed(), linea.mid(dosPuntos + 1).trimmed()});
    }
    // No Content-Length means no body; a value that isn't a number, is negative or exceeds 512 MiB
    // makes the request invalid.
    const QByteArray longitud = Cabecera("Content-Length");
    if (!longitud.isEmpty()) {
        bool ok = false;
        m_longitud = longitud.toLongLong(&ok);
        if (!ok || m_longitud < 0 || m_longitud > kMaxCuerpo) {
            m_invalida = m_completa = true;
            return false;
        }
    }
    return true;
}
