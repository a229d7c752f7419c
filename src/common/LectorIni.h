#pragma once
// A read-only INI reader that behaves like the Windows INI-file functions where callers can tell:
// section and key names compare without regard to letter case, names and values are trimmed,
// a value enclosed in matching double or single quotes loses them, the first of two equal
// sections or keys wins, and a missing key reads as the default given. Sections and keys keep
// the order of the file. Text is Windows-1252 (UTF-8 when the file starts with a UTF-8 mark).
// Lines starting with ';' are comments; lines without '=' and lines before the first section
// are ignored.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class LectorIni {
public:
    // An empty reader (every read answers its default), as for a missing file.
    explicit LectorIni(const QString &ruta = {});
    // A reader on the given file contents; ruta is the file the contents stand for.
    LectorIni(const QByteArray &contenido, const QString &ruta);
    // Reads and parses a file. Raises ErrorVelmoran when it cannot be read.
    static std::unique_ptr<LectorIni> DesdeArchivo(const QString &ruta);

    const QString &Ruta() const { return m_ruta; }

    QStringList Secciones() const;
    bool ExisteSeccion(const QString &seccion) const;
    // Key names of a section in file order (empty for a missing section).
    QStringList Claves(const QString &seccion) const;
    bool ExisteClave(const QString &seccion, const QString &clave) const;
    QString Valor(const QString &seccion, const QString &clave, const QString &porDefecto = {}) const;
    // The value as an integer (decimal, or hexadecimal written "$1F" or "0x1F"); the default
    // when the key is missing or its value is not a 32-bit integer.
    int LeerEntero(const QString &seccion, const QString &clave, int porDefecto) const;
    // The key=value lines of a section, in file order.
    QList<std::pair<QString, QString>> ValoresSeccion(const QString &seccion) const;

private:
    struct Seccion {
        QString nombre;
        QList<std::pair<QString, QString>> entradas;
        QHash<QString, qsizetype> indice; // case-folded key → position in entradas
    };
    const Seccion *Buscar(const QString &seccion) const;
    void Analizar(const QString &texto);

    QString m_ruta;
    std::vector<Seccion> m_secciones;
    QHash<QString, size_t> m_indice; // case-folded section name → position in m_secciones
};
