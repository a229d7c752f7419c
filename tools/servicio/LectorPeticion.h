#pragma once
// Reads one HTTP request as its bytes arrive (head, then a body of Content-Length bytes) and keeps
// its raw bytes exactly as received.
#include <QByteArray>
#include <QList>
#include <QPair>

class LectorPeticion {
public:
    // Takes the next bytes; answers true once the whole request is in (or it is malformed).
    bool Anadir(const QByteArray &datos);

    bool Completa() const { return m_completa; }
    bool Invalida() const { return m_invalida; }
    // Head and body, byte for byte as they arrived.
    QByteArray Bruta() const { return m_bruta; }
    // Bytes that arrived after the request (data for a tunnel).
    QByteArray Sobrante() const { return m_sobrante; }

    const QByteArray &Metodo() const { return m_metodo; }
    const QByteArray &Objetivo() const { return m_objetivo; }
    const QList<QPair<QByteArray, QByteArray>> &Cabeceras() const { return m_cabeceras; }
    QByteArray Cabecera(const QByteArray &nombre) const;
    QByteArray Cuerpo() const { return m_bruta.mid(m_finCabecera); }

private:
    bool LeerCabecera();

    QByteArray m_bruta;
    QByteArray m_sobrante;
    qsizetype m_finCabecera = -1;
    qint64 m_longitud = 0;
    bool m_completa = false;
    bool m_invalida = false;
    QByteArray m_metodo, m_objetivo;
    QList<QPair<QByteArray, QByteArray>> m_cabeceras;
};
