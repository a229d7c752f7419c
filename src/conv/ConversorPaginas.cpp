// pdfConv: every page file listed in the exchange document becomes a PDF of the same name; the
// answer (state, code, description) is written back into the exchange document.
#include "Conversores.h"

#include "DocumentoTform.h"
#include "Intercambio.h"
#include "MaquetadorTform.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <numeric>
#include <thread>
#include <vector>

namespace {
// Failure codes of the answer (state "2").
const QString kEstadoFallo = QStringLiteral("2");
const QString kCodigoIntercambio = QStringLiteral("10");
const QString kCodigoSinPaginas = QStringLiteral("11");
const QString kCodigoLectura = QStringLiteral("20");
const QString kCodigoFormato = QStringLiteral("21");
const QString kCodigoEscritura = QStringLiteral("30");

struct FalloConversion {
    QString codigo, descripcion;
};

QString ConPunto(const QString &texto) { return texto.endsWith(QLatin1Char('.')) ? texto : texto + QLatin1Char('.'); }

void Avisar(const QString &texto) { std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData()); }

void ConvertirPagina(int numero, const QString &ruta)
{
    const QString nombre = QFileInfo(ruta).fileName();
    const QString pdf = PdfDePagina(ruta);
    // A PDF left by an earlier run must never pass for this run's page.
    if (QFileInfo::exists(pdf) && !QFile::remove(pdf))
        throw FalloConversion{
            kCodigoEscritura,
            QStringLiteral("No se puede sustituir el PDF de la página %1 («%2»).").arg(numero).arg(pdf)};
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw FalloConversion{
            kCodigoLectura,
            QStringLiteral("No se puede leer la página %1 («%2»): %3.")
                .arg(numero)
                .arg(ruta, archivo.exists() ? QStringLiteral("no se puede abrir") : QStringLiteral("no existe"))};
    const QByteArray bytes = archivo.readAll();
    std::vector<FormularioTform> formularios;
    try {
        formularios = LeerPaginaTform(bytes);
    } catch (const ErrorVelmoran &e) {
        throw FalloConversion{kCodigoFormato,
                              QStringLiteral("La página %1 («%2»): %3").arg(numero).arg(nombre, ConPunto(e.mensaje()))};
    }
    QByteArray documento;
    try {
        documento = DibujarPdfTform(formularios, QFileInfo(ruta).completeBaseName());
        EscribirArchivoTrabajo(pdf, documento);
    } catch (const ErrorVelmoran &e) {
        throw FalloConversion{kCodigoEscritura,
                              QStringLiteral("No se puede escribir el PDF de la página %1 («%2»): %3")
                                  .arg(numero)
                                  .arg(pdf, ConPunto(e.mensaje()))};
    }
}
// Converts every page, several at a time: each page is read, laid out and written on its own,
// so the pages share nothing but the read-only style tables. The largest pages start first,
// which keeps the workers busy to the end. Every page is tried; the failure reported is that of
// the first page in order, as if they had been converted one after another.
void ConvertirPaginas(const QStringList &paginas)
{
    const auto n = static_cast<size_t>(paginas.size());
    std::vector<size_t> orden(n);
    std::iota(orden.begin(), orden.end(), size_t{0});
    std::vector<qint64> tamanos(n);
    for (size_t i = 0; i < n; ++i)
        tamanos[i] = QFileInfo(paginas[static_cast<qsizetype>(i)]).size();
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return tamanos[a] > tamanos[b]; });

    std::vector<std::exception_ptr> fallos(n);
    std::atomic<size_t> siguiente{0};
    const auto trabajar = [&] {
        for (size_t k = siguiente++; k < n; k = siguiente++) {
            const size_t i = orden[k];
            try {
                ConvertirPagina(static_cast<int>(i + 1), paginas[static_cast<qsizetype>(i)]);
            } catch (...) {
                // Kept and raised again below, on the calling thread, in page order.
                fallos[i] = std::current_exception();
            }
        }
    };
    const size_t hilos = std::min(n, static_cast<size_t>(std::max(1, QThread::idealThreadCount())));
    std::vector<std::thread> ayudantes;
    for (size_t h = 1; h < hilos; ++h)
        ayudantes.emplace_back(trabajar);
    trabajar();
    for (std::thread &t : ayudantes)
        t.join();
    for (const std::exception_ptr &f : fallos)
        if (f)
            std::rethrow_exception(f);
}
} // namespace

int EjecutarPdfConv(const QStringList &argumentos)
{
    if (argumentos.isEmpty()) {
        Avisar(QStringLiteral("pdfConv: falta la ruta del documento de intercambio."));
        return kSalidaUso;
    }
    const QString ruta = argumentos.first();
    QDomDocument documento;
    try {
        documento = LeerIntercambio(ruta);
    } catch (const ErrorVelmoran &e) {
        // The caller still finds an answer where it looks for one.
        Avisar(e.mensaje());
        QDomDocument nuevo;
        PonerRespuesta(nuevo, kEstadoFallo, kCodigoIntercambio, e.mensaje());
        try {
            if (!QFileInfo(ruta).isDir())
                GuardarIntercambio(nuevo, ruta);
        } catch (const ErrorVelmoran &e2) {
            Avisar(e2.mensaje());
        }
        return kSalidaFallo;
    }

    const QStringList paginas = PaginasIntercambio(documento);
    int salida = kSalidaExito;
    try {
        if (paginas.isEmpty())
            throw FalloConversion{kCodigoSinPaginas,
                                  QStringLiteral("El documento de intercambio no nombra ninguna página "
                                                 "(comApp/workPaths/inFiles/inFile).")};
        for (qsizetype i = 0; i < paginas.size(); ++i)
            if (paginas[i].isEmpty())
                throw FalloConversion{
                    kCodigoSinPaginas,
                    QStringLiteral("La página %1 del documento de intercambio no tiene ruta.").arg(i + 1)};
        ConvertirPaginas(paginas);
        PonerRespuesta(documento, QStringLiteral("0"), QStringLiteral("0"), QString());
    } catch (const FalloConversion &f) {
        Avisar(f.descripcion);
        PonerRespuesta(documento, kEstadoFallo, f.codigo, f.descripcion);
        salida = kSalidaFallo;
    }
    try {
        GuardarIntercambio(documento, ruta);
    } catch (const ErrorVelmoran &e) {
        Avisar(e.mensaje());
        return kSalidaFallo;
    }
    return salida;
}
