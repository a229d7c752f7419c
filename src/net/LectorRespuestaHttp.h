#pragma once
// Reads one HTTP/1.1 answer as its bytes arrive: status line, headers, and a body framed by
// Content-Length, by chunks, or by the end of the connection. Interim 1xx answers are skipped.
// Written by hand because the client keeps its own connection (one request per connection,
// never re-sent), which the library's HTTP engine does not allow.
#include <QByteArray>
#include <QList>
#include <QPair>

class LectorRespuestaHttp {
public:
    // `aConnect`: the answer to a CONNECT request, where a 2xx answer has no body.
    explicit LectorRespuestaHttp(bool aConnect = false);

    // Takes the next bytes of the answer. Raises ErrorVelmoran when they do not form an answer.
    // Bytes after a complete answer are ignored.
    void Anadir(const QByteArray &datos);

    // The connection has ended. Completes a body framed by the end of the connection; answers
    // whether the answer is complete.
    bool FinDeConexion();

    bool CabeceraCompleta() const { return m_fase != Fase::Cabecera; }
    bool Completa() const { return m_fase == Fase::Completa; }
    int Estado() const { return m_estado; }
    // Content-Length when the answer announced one, else -1.
    qint64 LongitudAnunciada() const { return m_longitudAnunciada; }
    const QByteArray &Cuerpo() const { return m_cuerpo; }
    // The first value of a header, name compared without regard to case; empty when absent.
    QByteArray Cabecera(const QByteArray &nombre) const;

private:
    enum class Fase { Cabecera, Longitud, TamanoTrozo, DatosTrozo, FinTrozo, Remolque, HastaCierre, Completa };

    void LeerCabecera();
    bool LeerCuerpo();
    bool TomarLinea(QByteArray *linea);

    bool m_aConnect;
    Fase m_fase = Fase::Cabecera;
    QByteArray m_pendiente; // bytes not yet consumed
    int m_estado = 0;
    QList<QPair<QByteArray, QByteArray>> m_cabeceras;
    qint64 m_longitudAnunciada = -1;
    qint64 m_restante = 0; // bytes left of the body or of the current chunk
    QByteArray m_cuerpo;
};
