// PostProcesoCabsPies: stamps the templates (header with the file number, page numbers, the
// draft overlay) on every page of the joined PDF and writes the output PDF. On failure it
// writes the reason to the output path + ".txt", where the caller looks for it.
#include "Conversores.h"

#include "PlantillaXtf.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {
// The number of template arguments that come before the three numbers and the two paths.
constexpr int kPlantillas = 7;
// Stamp sheets are drawn at this many dots per inch; page sizes in points are scaled by kPpp/72.
constexpr double kPpp = 1200;

struct Parametros {
    QStringList plantillas;
    double bandaCm = 2.5;
    int primeraPagina = 1;
    int paginasSinMarca = 0;
    QString entrada, salida;
};

// A comma is taken as the decimal separator ("2,5" reads as 2.5); negative values and values above
// 10000 are rejected with a message naming the argument.
double LeerNumero(const QString &texto, const QString &que)
{
    bool ok = false;
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble(&ok);
    if (!ok || v < 0 || v > 10000)
        throw ErrorVelmoran(QStringLiteral("El parámetro «%1» (%2) no es un número válido.").arg(texto, que));
    return v;
}

// The stamp sheets, one per page of the input, each as large as its page.
QByteArray PintarMarcas(const std::vector<QSizeF> &hojasPt, const std::vector<PlantillaXtf> &plantillas,
                        const Parametros &p)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setResolution(static_cast<int>(kPpp));
    escritor.setCreator(QStringLiteral("velmoran"));
    // Each sheet gets its page's exact size in points, so the stamp's form matches the page it
    // will cover.
    auto disponer = [&](QSizeF pt) {
        escritor.setPageLayout(
            QPageLayout(QPageSize(pt, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait, {}));
    };
    // Estampar calls this only after it has checked that the input has pages, so front() has an
    // element.
    disponer(hojasPt.front());
    QPainter pintor;
    if (!pintor.begin(&escritor))
        throw ErrorVelmoran(QStringLiteral("No se pudo empezar el documento de las cabeceras."));
    const int total = static_cast<int>(hojasPt.size());
    // Leading unmarked pages are not counted: with 10 pages, 2 of them unmarked and a first number
    // of 1, the marked pages read 1 to 8 and "paginas" is 8.
    const int ultimoNumero = p.primeraPagina + (total - p.paginasSinMarca) - 1;
    for (int i = 0; i < total; ++i) {
        if (i > 0) {
            disponer(hojasPt[i]);
            // Every page gets a sheet, unmarked ones included, so sheet i lines up with page i
            // when Estampar copies them.
            escritor.newPage();
        }
        if (i < p.paginasSinMarca)
            continue;
        const QHash<QString, QString> valores{
            {QStringLiteral("pagina"), QString::number(p.primeraPagina + i - p.paginasSinMarca)},
            {QStringLiteral("paginas"), QString::number(ultimoNumero)}};
        // The page size in device pixels, e.g. a 595 pt wide page gives about 9917 px at 1200 dots
        // per inch.
        const QSizeF hojaPx = hojasPt[i] * (kPpp / 72.0);
        for (const PlantillaXtf &plantilla : plantillas)
            PintarPlantillaXtf(pintor, plantilla, hojaPx, kPpp, p.bandaCm * 10, valores);
    }
    pintor.end();
    return pdf;
}

QByteArray Estampar(const Parametros &p, const std::vector<PlantillaXtf> &plantillas)
{
    // Read whole into memory: parsing from the file seeks and reads once per object. The bytes
    // must outlive the writing, which copies page contents from them.
    QByteArray entrada;
    QPDF documento;
    documento.setSuppressWarnings(true);
    try {
        // Read failures from LeerArchivo and parse errors from qpdf are both raised again with the
        // input's name.
        entrada = LeerArchivo(p.entrada);
        documento.processMemoryFile(QFile::encodeName(p.entrada).constData(), entrada.constData(),
                                    static_cast<size_t>(entrada.size()));
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se puede leer el PDF «%1»: %2").arg(p.entrada, e.mensaje()));
    } catch (const std::exception &e) {
        throw ErrorVelmoran(
            QStringLiteral("No se puede leer el PDF «%1»: %2").arg(p.entrada, QString::fromLocal8Bit(e.what())));
    }
    auto paginas = QPDFPageDocumentHelper(documento).getAllPages();
    if (paginas.empty())
        throw ErrorVelmoran(QStringLiteral("El PDF «%1» no tiene páginas.").arg(p.entrada));
    // With no templates, or with every page unmarked, there is nothing to stamp and the input
    // bytes are answered unchanged.
    if (plantillas.empty() || p.paginasSinMarca >= static_cast<int>(paginas.size()))
        return entrada;

    std::vector<QSizeF> hojas;
    for (auto &pagina : paginas) {
        // Each sheet takes its page's trim box size, and the form is placed in the same box below.
        const auto r = pagina.getTrimBox().getArrayAsRectangle();
        hojas.emplace_back(r.urx - r.llx, r.ury - r.lly);
    }
    const QByteArray marcasPdf = PintarMarcas(hojas, plantillas, p);
    QPDF marcas;
    marcas.processMemoryFile("cabeceras", marcasPdf.constData(), static_cast<size_t>(marcasPdf.size()));
    auto hojasMarca = QPDFPageDocumentHelper(marcas).getAllPages();
    // Starts after the unmarked pages; hojasMarca holds one sheet per page, so index i serves both
    // documents.
    for (size_t i = static_cast<size_t>(p.paginasSinMarca); i < paginas.size(); ++i) {
        QPDFPageObjectHelper &pagina = paginas[i];
        QPDFObjectHandle formulario = documento.copyForeignObject(hojasMarca[i].getFormXObjectForPage());
        QPDFObjectHandle recursos = pagina.getAttribute("/Resources", true);
        int sufijo = 1;
        // getUniqueResourceName builds a name from "/Vm" and sufijo that is not yet used in this
        // page's resources.
        const std::string nombre = recursos.getUniqueResourceName("/Vm", sufijo);
        const std::string contenido
            = pagina.placeFormXObject(formulario, nombre, pagina.getTrimBox().getArrayAsRectangle());
        // An empty placement text means the form was not placed, and the page is left as it was.
        if (contenido.empty())
            continue;
        // Merging an empty /XObject dictionary makes sure that key exists before the named form is
        // added to it.
        recursos.mergeResources(QPDFObjectHandle::parse("<< /XObject << >> >>"));
        recursos.getKey("/XObject").replaceKey(nombre, formulario);
        // The page's own drawing is enclosed so that its state cannot move the stamp.
        pagina.addPageContents(QPDFObjectHandle::newStream(&documento, "q\n"), true);
        // The stamp's drawing follows the closing Q, so it is painted over the page's content in
        // the default graphics state.
        pagina.addPageContents(QPDFObjectHandle::newStream(&documento, "\nQ\n" + contenido), false);
    }
    QPDFWriter escritor(documento);
    escritor.setOutputMemory();
    escritor.write();
    const auto buffer = escritor.getBufferSharedPointer();
    // The written PDF is copied out of qpdf's buffer into the answered byte array.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

void EscribirSalida(const QString &salida, const QByteArray &pdf)
{
    try {
        // An existing folder at the output path is reported as a failure instead of being written.
        if (QFileInfo(salida).isDir())
            throw ErrorVelmoran(QStringLiteral("es una carpeta"));
        GuardarArchivo(salida, pdf);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("El proceso no tiene acceso al archivo «%1»: %2").arg(salida, e.mensaje()));
    }
}
} // namespace

int EjecutarCabsPies(const QStringList &argumentos)
{
    // Needs 7 template paths, the band height, the first page number, the count of unmarked pages,
    // the input and the output, 12 arguments in all; any extra ones are ignored.
    if (argumentos.size() < kPlantillas + 5) {
        std::fprintf(stderr,
                     "PostProcesoCabsPies: se esperaban siete plantillas, tres números, "
                     "el PDF de entrada y el de salida.\n");
        return kSalidaUso;
    }
    Parametros p;
    // Arguments 0 to 6 are the templates, 7 to 9 the numbers, 10 the input and 11 the output.
    p.plantillas = argumentos.mid(0, kPlantillas);
    p.entrada = argumentos[kPlantillas + 3];
    p.salida = argumentos[kPlantillas + 4];
    const QString archivoError = p.salida + QStringLiteral(".txt");
    // A reason left by an earlier run would pass for this run's failure.
    if (QFileInfo::exists(archivoError))
        QFile::remove(archivoError);
    try {
        // An output of an earlier run would pass for this run's PDF when this run fails.
        if (QFileInfo(p.salida).isFile() && !QFile::remove(p.salida))
            throw ErrorVelmoran(
                QStringLiteral("El proceso no tiene acceso al archivo «%1»: no se puede reemplazar.").arg(p.salida));
        p.bandaCm = LeerNumero(argumentos[kPlantillas], QStringLiteral("alto de cabecera y pie en cm"));
        // The numbers are cut to whole values: "3,7" gives 3.
        p.primeraPagina
            = static_cast<int>(LeerNumero(argumentos[kPlantillas + 1], QStringLiteral("número de la primera página")));
        p.paginasSinMarca
            = static_cast<int>(LeerNumero(argumentos[kPlantillas + 2], QStringLiteral("páginas sin cabecera")));
        std::vector<PlantillaXtf> plantillas;
        for (const QString &ruta : p.plantillas) {
            // An empty template argument leaves that slot unused.
            if (ruta.isEmpty())
                continue;
            if (!QFileInfo::exists(ruta))
                throw ErrorVelmoran(QStringLiteral("No existe la plantilla «%1».").arg(ruta));
            try {
                plantillas.push_back(LeerPlantillaXtf(LeerArchivo(ruta)));
            } catch (const ErrorVelmoran &e) {
                throw ErrorVelmoran(QStringLiteral("La plantilla «%1»: %2").arg(ruta, e.mensaje()));
            }
        }
        QByteArray pdf;
        try {
            pdf = Estampar(p, plantillas);
        } catch (const ErrorVelmoran &) {
            throw;
        } catch (const std::exception &e) {
            throw ErrorVelmoran(
                QStringLiteral("No se pudieron estampar las cabeceras: %1").arg(QString::fromLocal8Bit(e.what())));
        }
        EscribirSalida(p.salida, pdf);
    } catch (const ErrorVelmoran &e) {
        std::fprintf(stderr, "PostProcesoCabsPies: %s\n", e.mensaje().toLocal8Bit().constData());
        QString texto = e.mensaje();
        // Characters for which Byte1252 answers negative become '?' before A1252 turns the message
        // into the bytes of the .txt file.
        for (QChar &c : texto)
            if (Byte1252(c.unicode()) < 0)
                c = QLatin1Char('?');
        try {
            GuardarArchivo(archivoError, A1252(texto));
        } catch (const ErrorVelmoran &e2) {
            std::fprintf(stderr, "PostProcesoCabsPies: %s\n", e2.mensaje().toLocal8Bit().constData());
        }
        return kSalidaFallo;
    }
    return kSalidaExito;
}
