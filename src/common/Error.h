#pragma once
// The one exception type of the program: an operation that fails raises it with a Spanish
// message; the command that started the work catches it and shows the message.
#include <QString>
#include <stdexcept>

class ErrorVelmoran : public std::runtime_error {
public:
    explicit ErrorVelmoran(const QString &mensaje) : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) { }
    const QString &mensaje() const noexcept { return m_mensaje; }

private:
    QString m_mensaje;
};
