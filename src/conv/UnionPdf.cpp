// PdfMerge: joins this run's page PDFs, in page order, into ...tempTotal.pdf. The pages are
// those listed in the run's exchange document, and each PDF must be newer than its page file,
// so a PDF left by an earlier run never enters the result.
#include "Conversores.h"

#include "Intercambio.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {
const QString kSufijoTotal = QStringLiteral("tempTotal.pdf");

QByteArray Unir(const QStringList &pdfs)
{
    QPDF destino;
    destino.emptyPDF();
    QPDFPageDocumentHelper paginas(destino);
    // The sources, and the bytes they are read from, must outlive the write: page contents are
    // copied from them then. Each is read whole first: parsing from the file seeks and reads
    // once per object.
    std::vector<QByteArray> bytes;
    bytes.reserve(static_cast<size_t>(pdfs.size()));
    std::vector<std::unique_ptr<QPDF>> fuentes;
    for (const QString &ruta : pdfs) {
        auto fuente = std::make_unique<QPDF>();
        fuente->setSuppressWarnings(true);
        try {
            bytes.push_back(LeerArchivo(ruta));
            fuente->processMemoryFile(QFile::encodeName(ruta).constData(), bytes.back().constData(),
                                      static_cast<size_t>(bytes.back().size()));
        } catch (const ErrorVelmoran &e) {
            throw ErrorVelmoran(QStringLiteral("El PDF «%1» no se puede leer: %2").arg(ruta, e.mensaje()));
        } catch (const std::exception &e) {
            throw ErrorVelmoran(
                QStringLiteral("El PDF «%1» no se puede leer: %2").arg(ruta, QString::fromLocal8Bit(e.what())));
        }
        for (auto &pagina : QPDFPageDocumentHelper(*fuente).getAllPages())
            paginas.addPage(pagina, false);
        fuentes.push_back(std::move(fuente));
    }
    QPDFWriter escritor(destino);
    escritor.setOutputMemory();
    escritor.write();
    const auto buffer = escritor.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

QStringList PdfsDeEstaEjecucion(const QString &carpeta, const QString &base)
{
    const QString intercambio = QDir(carpeta).filePath(base + QStringLiteral("comunicacion.xml"));
    const QDomDocument documento = LeerIntercambio(intercambio);
    const RespuestaIntercambio respuesta = LeerRespuesta(documento);
    if (!respuesta.exito())
        throw ErrorVelmoran(
            QStringLiteral("La conversión de las páginas no terminó bien: %1").arg(respuesta.descripcion));
    const QStringList paginas = PaginasIntercambio(documento);
    if (paginas.isEmpty())
        throw ErrorVelmoran(
            QStringLiteral("El documento de intercambio «%1» no nombra ninguna página.").arg(intercambio));
    QStringList pdfs;
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        const QFileInfo xml(paginas[i]);
        const QFileInfo pdf(PdfDePagina(paginas[i]));
        if (!pdf.exists())
            throw ErrorVelmoran(QStringLiteral("Falta el PDF de la página %1 («%2»).").arg(i + 1).arg(pdf.filePath()));
        if (xml.exists() && pdf.lastModified() < xml.lastModified())
            throw ErrorVelmoran(
                QStringLiteral("El PDF de la página %1 («%2») es anterior a su página: no es de esta conversión.")
                    .arg(i + 1)
                    .arg(pdf.filePath()));
        pdfs.append(pdf.filePath());
    }
    return pdfs;
}
} // namespace

int EjecutarPdfMerge(const QStringList &argumentos)
{
    if (argumentos.size() < 2) {
        std::fprintf(stderr, "PdfMerge: se esperaban la carpeta de trabajo y el PDF de salida.\n");
        return kSalidaUso;
    }
    const QString carpeta = argumentos[0];
    const QString salida = argumentos[1];
    try {
        // An earlier result must not survive a failed join.
        if (QFileInfo::exists(salida) && !QFile::remove(salida))
            throw ErrorVelmoran(QStringLiteral("No se puede sustituir «%1».").arg(salida));
        const QString nombre = QFileInfo(salida).fileName();
        if (!nombre.endsWith(kSufijoTotal))
            throw ErrorVelmoran(QStringLiteral("El PDF de salida «%1» no termina en «%2».").arg(salida, kSufijoTotal));
        const QString base = nombre.chopped(kSufijoTotal.size());
        EscribirArchivoTrabajo(salida, Unir(PdfsDeEstaEjecucion(carpeta, base)));
    } catch (const ErrorVelmoran &e) {
        std::fprintf(stderr, "PdfMerge: %s\n", e.mensaje().toLocal8Bit().constData());
        return kSalidaFallo;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "PdfMerge: no se pudieron unir las páginas: %s\n", e.what());
        return kSalidaFallo;
    }
    return kSalidaExito;
}
