#pragma once
// The local submission service that comes with the program (velmoran-servicio, installed beside
// it), started for one rehearsal on 127.0.0.1 and stopped when the object goes. Its record of the
// requests goes to a private temporary folder that is deleted with the object.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ServicioEnsayo {
public:
    // `programa`: the service's executable; empty for the one beside this program.
    explicit ServicioEnsayo(QString programa = {});
    ServicioEnsayo(const ServicioEnsayo &) = delete;
    ServicioEnsayo &operator=(const ServicioEnsayo &) = delete;
    ~ServicioEnsayo(); // stops the service; raises nothing

    // Starts it and waits (at most 10 seconds) until it listens. Raises ErrorVelmoran with a
    // Spanish message when it cannot start or does not say where it listens.
    void Arrancar();
    quint16 Puerto() const { return m_puerto; }

    // The request path that asks the service for one of the rehearsal's answers.
    enum class Respuesta { Aceptada, Rechazada, Pagina };
    static QString Ruta(Respuesta respuesta);

private:
    QString m_programa;
    QTemporaryDir m_registro;
    QProcess m_proceso;
    quint16 m_puerto = 0;
};
