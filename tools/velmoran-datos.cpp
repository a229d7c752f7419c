// velmoran-datos: the data tool. Encrypts and decrypts .bd files in either variant and lays out
// the installation data from the plain sources of data/.
// Exit status: 0 done, 1 failure (message on standard error), 2 wrong usage.
#include "Iconos.h"
#include "Instalacion.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// The same text serves as help on standard output (exit 0) and follows every wrong-usage message
// on standard error (exit 2).
constexpr const char *kUso = "Uso:\n"
                             "  velmoran-datos cifrar [--relleno] <origen> <destino>\n"
                             "      cifra un fichero en formato .bd (con --relleno, en la variante con relleno)\n"
                             "  velmoran-datos descifrar [--relleno] <origen> <destino>\n"
                             "      descifra un fichero .bd (con --relleno, de la variante con relleno);\n"
                             "      el fichero descifrado solo lo puede leer su propietario\n"
                             "  velmoran-datos construir <carpeta-datos> <carpeta-salida>\n"
                             "      construye la carpeta de instalación según <carpeta-datos>/instalacion.txt\n"
                             "  velmoran-datos iconos <icono.svg> <carpeta-hicolor>\n"
                             "      dibuja el icono del programa en los tamaños del tema hicolor\n";

// Converts to the local 8-bit encoding and writes the bytes as they are. No newline is added, so
// callers put their own in the text.
void Escribir(std::FILE *destino, const QString &texto)
{
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
}

int UsoIncorrecto(const QString &motivo)
{
    Escribir(stderr, QStringLiteral("velmoran-datos: %1\n").arg(motivo));
    std::fputs(kUso, stderr);
    return 2;
}

void Cifrar(const QString &origen, const QString &destino, bool relleno)
{
    TCrypto().CifrarArchivo(origen, destino, relleno);
}

// Without relleno the whole job goes to DescifrarArchivo. With it, the file is read into memory in
// one piece and decrypted. An empty result is turned into an ErrorVelmoran, and the plain text is
// saved with owner-only permissions, creating the destination folder if it is missing.
void Descifrar(const QString &origen, const QString &destino, bool relleno)
{
    TCrypto crypto;
    if (!relleno) {
        crypto.DescifrarArchivo(origen, destino);
        return;
    }
    const std::optional<QByteArray> plano = crypto.DescifrarConRelleno(LeerArchivo(origen));
    if (!plano)
        throw ErrorVelmoran(QStringLiteral("No se puede descifrar el fichero %1: está incompleto.")
                                .arg(QDir::toNativeSeparators(origen)));
    GuardarArchivo(destino, *plano, CarpetaDestino::Crear, PermisosArchivo::SoloPropietario);
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing the page pictures needs a GUI application, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    // mid(1) drops the program's own name. The first remaining word is the order, and the rest are
    // options and paths.
    QStringList argumentos = aplicacion.arguments().mid(1);
    if (argumentos.isEmpty())
        return UsoIncorrecto(QStringLiteral("falta la orden."));
    const QString orden = argumentos.takeFirst();
    if (orden == QLatin1String("--ayuda") || orden == QLatin1String("-h") || orden == QLatin1String("--help")) {
        std::fputs(kUso, stdout);
        return 0;
    }

    bool relleno = false;
    QStringList rutas;
    // --relleno is only taken for cifrar and descifrar. For construir or iconos it falls into the
    // unknown-option branch and exits with 2. Words with a single dash, such as "-x", are kept as
    // paths.
    for (const QString &a : argumentos) {
        if (a == QLatin1String("--relleno")
            && (orden == QLatin1String("cifrar") || orden == QLatin1String("descifrar")))
            relleno = true;
        else if (a.startsWith(QLatin1String("--")))
            return UsoIncorrecto(QStringLiteral("opción desconocida «%1».").arg(a));
        else
            rutas.append(a);
    }
    // The order is checked after the option scan, so "foo --bar" reports the unknown option, not
    // the unknown order.
    if (orden != QLatin1String("cifrar") && orden != QLatin1String("descifrar") && orden != QLatin1String("construir")
        && orden != QLatin1String("iconos"))
        return UsoIncorrecto(QStringLiteral("orden desconocida «%1».").arg(orden));
    // Every order takes exactly two paths. For example, "cifrar a.bd" fails with a count of 1.
    if (rutas.size() != 2)
        return UsoIncorrecto(QStringLiteral("«%1» lleva dos rutas y hay %2.").arg(orden).arg(rutas.size()));

    // Only ErrorVelmoran is caught and turned into exit status 1 with its message. Any other
    // exception leaves main uncaught.
    try {
        if (orden == QLatin1String("cifrar")) {
            Cifrar(rutas[0], rutas[1], relleno);
        } else if (orden == QLatin1String("descifrar")) {
            Descifrar(rutas[0], rutas[1], relleno);
        } else if (orden == QLatin1String("iconos")) {
            // The returned count of icons drawn goes into the report line on standard output.
            const int hechos = DibujarIconos(rutas[0], rutas[1], QStringLiteral("velmoran"));
            Escribir(stdout,
                     QStringLiteral("velmoran-datos: %1 iconos en %2\n")
                         .arg(hechos)
                         .arg(QDir::toNativeSeparators(rutas[1])));
        } else {
            const int hechas = ConstruirInstalacion(rutas[0], rutas[1]);
            Escribir(stdout,
                     QStringLiteral("velmoran-datos: %1 instrucciones, instalación en %2\n")
                         .arg(hechas)
                         .arg(QDir::toNativeSeparators(rutas[1])));
        }
    } catch (const ErrorVelmoran &e) {
        Escribir(stderr, QStringLiteral("velmoran-datos: %1\n").arg(e.mensaje()));
        return 1;
    }
    return 0;
}
