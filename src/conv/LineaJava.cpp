/*
 * Reads a Java-style command line. It skips the leading options, stepping over the value that
 * follows each class-path option. The first word that is not an option becomes the main class, and
 * everything after it becomes the converter's arguments.
 */
#include "LineaJava.h"

#include "common/Error.h"

LineaJava InterpretarLineaJava(const QStringList &argumentos)
{
    static const QStringList conValor{"-cp", "-classpath", "--class-path"};
    qsizetype i = 0;
    while (i < argumentos.size() && argumentos[i].startsWith(QLatin1Char('-'))) {
        const QString &opcion = argumentos[i];
        if (opcion == QLatin1String("-jar"))
            throw ErrorVelmoran(QStringLiteral("La opción «-jar» no está admitida: indique la clase principal."));
        if (conValor.contains(opcion)) {
            if (i + 1 >= argumentos.size())
                throw ErrorVelmoran(QStringLiteral("A la opción «%1» le falta su valor.").arg(opcion));
            ++i;
        }
        ++i;
    }
    if (i >= argumentos.size())
        throw ErrorVelmoran(QStringLiteral("Falta la clase principal."));
    LineaJava linea;
    QString clase = argumentos[i];
    clase.replace(QLatin1Char('/'), QLatin1Char('.'));
    // Slashes become dots first, so "org/x/pdfConv" and "org.x.pdfConv" both give "pdfConv".
    linea.clase = clase.section(QLatin1Char('.'), -1);
    linea.argumentos = argumentos.mid(i + 1);
    return linea;
}
