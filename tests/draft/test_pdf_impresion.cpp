// The printed application as an official reads it: the PDFs of both fixture applications and of
// one at every table's limit, read back word by word with their positions (pdftotext -bbox).
// Every value the application holds is printed whole on one line (no code cut in two by a narrow
// column), amounts with thousands points, each Sí/No question once with its answer; the final and
// rehearsal documents carry their labels and marks, and qpdf accepts all three kinds.
#include "common/CarpetaPrograma.h"
#include "common/CodecsTexto.h"
#include "draft/FormatoImpresion.h"
#include "draft/GenerarPDF.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"

#include "ApoyoPruebas.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

struct Palabra {
    int hoja;
    double x, y;
    QString texto;
};

// One line of a sheet: its words left to right.
struct Linea {
    int hoja;
    QStringList palabras;
};

QString Desescapar(QString t)
{
    t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
    return t;
}

// The words of the PDF grouped into lines (same sheet, same baseline within a point).
QList<Linea> Lineas(const QString &pdf)
{
    QByteArray html;
    Ejecutar("pdftotext", {"-bbox", pdf, "-"}, &html);
    const QString texto = QString::fromUtf8(html);
    static const QRegularExpression pagina("<page |<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
                                           "yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Palabra> palabras;
    int hoja = 0;
    for (auto it = pagina.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++hoja;
            continue;
        }
        palabras.push_back({hoja, m.captured(1).toDouble(), m.captured(2).toDouble(), Desescapar(m.captured(3))});
    }
    std::stable_sort(palabras.begin(), palabras.end(), [](const Palabra &a, const Palabra &b) {
        if (a.hoja != b.hoja)
            return a.hoja < b.hoja;
        if (std::abs(a.y - b.y) > 1)
            return a.y < b.y;
        return a.x < b.x;
    });
    QList<Linea> lineas;
    double y = -100;
    for (const Palabra &p : palabras) {
        if (lineas.isEmpty() || lineas.last().hoja != p.hoja || std::abs(p.y - y) > 1)
            lineas.append(Linea{p.hoja, {}});
        lineas.last().palabras << p.texto;
        y = p.y;
    }
    return lineas;
}

// Runs of up to kRachaMaxima words of one line, joined by blanks: a short value stands whole on a
// line when its words are one of them.
constexpr int kRachaMaxima = 8;

QSet<QString> Rachas(const QList<Linea> &lineas)
{
    QSet<QString> rachas;
    for (const Linea &l : lineas)
        for (qsizetype i = 0; i < l.palabras.size(); ++i) {
            QString r;
            for (qsizetype n = 0; n < kRachaMaxima && i + n < l.palabras.size(); ++n) {
                r += (n ? QStringLiteral(" ") : QString()) + l.palabras[i + n];
                rachas.insert(r);
            }
        }
    return rachas;
}

bool OcultoEnServicios(const QString &nombre)
{
    for (const MovimientoServicios &m : MovimientosServicios())
        if (m.ocultar && nombre == QLatin1String(m.campo))
            return true;
    return false;
}

// Every value the application prints, as it should read: each field a user fills in, every
// visible cell of its tables and every annex row.
QStringList ValoresImpresos(const FormModel &m, bool servicios)
{
    QStringList valores;
    for (const DefinicionCampo &d : CatalogoCampos()) {
        if (d.pagina < 0 || !d.tieneControl() || (servicios && OcultoEnServicios(d.nombre)))
            continue;
        if (d.tipo == TipoCampo::Edicion || d.tipo == TipoCampo::Lista) {
            const QString v = m.Texto(d.nombre);
            valores << (CampoImporte(d) ? FormatoImporte(v) : v);
        } else if (d.tipo == TipoCampo::Tabla) {
            for (const QStringList &fila : m.Celdas(d.nombre))
                for (qsizetype c = 0; c < fila.size() && c < d.elementos.size(); ++c)
                    if (c == 0 || !d.elementos[c].isEmpty())
                        valores << (ColumnaImporte(d.nombre, int(c) + 1) ? FormatoImporte(fila[c]) : fila[c]);
        }
    }
    for (const Anexo a : kAnexos)
        for (const QStringList &fila : FilasAnexo(m, a))
            for (qsizetype c = 0; c < fila.size(); ++c)
                valores << (ColumnaImporte(Definicion(a).rejilla, int(c) + 1) ? FormatoImporte(fila[c]) : fila[c]);
    return valores;
}

std::unique_ptr<FormModel> Fixture(const QString &nombre)
{
    auto m = std::make_unique<FormModel>();
    ArchivoSolicitudPol archivo;
    AbrirEnModelo(archivo, *m, CarpetaFuentes() + "/tests/data/solicitudes/" + nombre);
    return m;
}

// The works fixture with every table at its limit (as bench/bench_impresion builds it).
std::unique_ptr<FormModel> AlLimite()
{
    auto m = Fixture("obras.pol");
    static const char *const pares[] = {"A-1", "B-2", "C-3", "E-1", "G-4", "K-6"};
    QList<QStringList> experiencia;
    for (int f = 0; f < 1008; ++f) {
        const QString par = QString::fromLatin1(pares[f % 6]);
        QStringList fila{QStringLiteral("CERT-%1").arg(f, 4, 10, QLatin1Char('0')),
                         par.left(1),
                         par.mid(2),
                         QStringLiteral("Obra %1 & <x> de conservación de carreteras").arg(f),
                         QStringLiteral("Entidad \"%1\"").arg(f),
                         QString::number(3000000 + f),
                         QStringLiteral("24"),
                         QString::number(150000 + f)};
        for (int k = 0; k < 5; ++k)
            fila << QString::number(1000 + (f * 7919 + k * 104729) % 90000);
        experiencia << fila;
    }
    m->EstablecerCeldas(QStringLiteral("Sexperiencia"), experiencia);
    auto filas = [](int columnas, int n, const QString &prefijo) {
        QList<QStringList> r;
        for (int f = 0; f < n; ++f) {
            QStringList fila;
            for (int c = 0; c < columnas; ++c)
                fila << QStringLiteral("%1 %2-%3 & <x>").arg(prefijo).arg(f).arg(c);
            r << fila;
        }
        return r;
    };
    EstablecerFilasAnexo(*m, Anexo::Personal, filas(11, 1000, "P"));
    EstablecerFilasAnexo(*m, Anexo::Asistencia, filas(4, 1000, "A"));
    EstablecerFilasAnexo(*m, Anexo::Maquinaria, filas(10, 1000, "M"));
    return m;
}

// The text of the PDF (or of one sheet); `crudo`: in the order it was drawn, blanks and line
// breaks removed (a rotated overlay comes out one letter a line).
QString TextoPdf(const QString &pdf, int hoja = 0, bool crudo = false)
{
    QStringList argumentos;
    if (crudo)
        argumentos << "-raw";
    if (hoja > 0)
        argumentos << "-f" << QString::number(hoja) << "-l" << QString::number(hoja);
    QByteArray t;
    Ejecutar("pdftotext", argumentos << pdf << "-", &t);
    QString texto = QString::fromUtf8(t);
    if (crudo)
        texto.remove(QRegularExpression("\\s"));
    return texto;
}

int Hojas(const QString &pdf)
{
    QByteArray info;
    Ejecutar("pdfinfo", {pdf}, &info);
    return QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromLatin1(info)).captured(1).toInt();
}

} // namespace

class PruebaPdfImpresion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("qpdf").isEmpty())
            QSKIP("pdftotext o qpdf no están instalados");
    }

    void valoresEnterosYLegibles_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("obras") << "obras.pol";
        QTest::newRow("servicios") << "servicios.pol";
        QTest::newRow("al límite") << "limite";
    }

    // Every value whole on one line of the draft, amounts formatted, each question once.
    void valoresEnterosYLegibles()
    {
        QFETCH(QString, caso);
        const RaizPrueba raiz;
        const std::unique_ptr<FormModel> m = caso == "limite" ? AlLimite() : Fixture(caso);
        const QString pdf = raiz.Ruta("borrador.pdf");
        GenerarDocumentoPDF(*m, Programa("velmoran-conv"), pdf, ModoImpresion::Borrador);
        QCOMPARE(Ejecutar("qpdf", {"--check", pdf}), 0);
        const QList<Linea> lineas = Lineas(pdf);
        QSet<QString> palabras;
        for (const Linea &l : lineas)
            for (const QString &p : l.palabras)
                palabras.insert(p);
        const QSet<QString> rachas = Rachas(lineas);

        const bool servicios = m->Texto("Etiposol") != "O";
        QStringList partidos, importes;
        for (const QString &valor : ValoresImpresos(*m, servicios)) {
            const QStringList trozos = valor.simplified().split(' ', Qt::SkipEmptyParts);
            if (trozos.isEmpty())
                continue;
            // Short values stand whole on one line; longer texts may wrap, at blanks only.
            const bool entero = valor.size() <= 20 && trozos.size() <= kRachaMaxima
                ? rachas.contains(trozos.join(' '))
                : std::all_of(trozos.begin(), trozos.end(), [&](const QString &t) { return palabras.contains(t); });
            if (!entero)
                partidos << valor;
            if (QRegularExpression("^-?\\d{1,3}(\\.\\d{3})+(,\\d+)?$").match(valor).hasMatch())
                importes << valor;
        }
        QVERIFY2(partidos.isEmpty(), qPrintable(partidos.mid(0, 20).join(" | ")));
        // The amounts the fixture holds print grouped ("1.200.000"), never as bare digits (from
        // five digits on: a year such as 2021 may print beside an amount of 2.021).
        QVERIFY2(!importes.isEmpty(), "la solicitud no tiene importes de miles");
        for (const QString &i : importes)
            QVERIFY2(i.size() < 6 || !palabras.contains(QString(i).remove('.')), qPrintable(i));

        // A Sí/No question prints once, with its answer; ticks print as words.
        const QString todo = TextoPdf(pdf).simplified();
        for (const char *pregunta : {"¿Solicita la clasificación por primera vez?",
                                     "¿Ha estado clasificada o ha solicitado con "
                                     "anterioridad la clasificación a la Junta Consultiva?"})
            QCOMPARE(todo.count(QString::fromUtf8(pregunta)), 1);
        QVERIFY(!todo.contains("Sí: ") && !todo.contains("No: "));
        QVERIFY(!todo.contains(QRegularExpression("#[A-Za-z][A-Za-z0-9_+]*#")));
    }

    // The three kinds of document cannot be taken for one another.
    void borradorEnsayoYDefinitivo()
    {
        const RaizPrueba raiz;
        const std::unique_ptr<FormModel> m = Fixture("obras.pol");
        const QDateTime aceptada(QDate(2026, 12, 13), QTime(10, 30));
        struct Caso {
            ModoImpresion modo;
            QString expediente, rotulo, marca;
        };
        const Caso casos[] = {
            {ModoImpresion::Borrador, {}, {}, "BORRADOR"},
            {ModoImpresion::Final, "12345", "Nº de expediente: 12345", {}},
            {ModoImpresion::Ensayo, "ENSAYO-7", "Nº de ensayo: ENSAYO-7", "ENSAYO—SINVALIDEZ"},
            // A number the barcode cannot draw still prints, labelled, as text.
            {ModoImpresion::Final, "exp-99", "Nº de expediente: exp-99", {}},
        };
        for (const Caso &c : casos) {
            const QString pdf = raiz.Ruta(QStringLiteral("documento-%1.pdf").arg(int(c.modo)));
            GenerarDocumentoPDF(*m, Programa("velmoran-conv"), pdf, c.modo, c.expediente, aceptada);
            QCOMPARE(Ejecutar("qpdf", {"--check", pdf}), 0);
            const QString primera = TextoPdf(pdf, 1).simplified();
            const int hojas = Hojas(pdf);
            QVERIFY(hojas >= 6);
            if (c.rotulo.isEmpty()) {
                QVERIFY(!primera.contains("Nº de"));
                QVERIFY(!primera.contains("Aceptada"));
            } else {
                QVERIFY2(primera.contains(c.rotulo), qPrintable(primera.left(600)));
                QVERIFY2(
                    primera.contains(QStringLiteral("Aceptada por el %1 el 13/12/2026 a las 10:30")
                                         .arg(c.modo == ModoImpresion::Ensayo ? "servicio de ensayo" : "servicio")),
                    qPrintable(primera.left(600)));
                // Every sheet's header names the number with its label.
                QVERIFY(TextoPdf(pdf, hojas).simplified().contains(c.rotulo));
            }
            QVERIFY(primera.contains("Copia para imprimir") == (c.modo == ModoImpresion::Final));
            for (int h = 1; h <= hojas; ++h) {
                const QString hoja = TextoPdf(pdf, h, true);
                QVERIFY2(c.marca.isEmpty() ? !hoja.contains("BORRADOR") && !hoja.contains("SINVALIDEZ")
                                           : hoja.contains(c.marca),
                         qPrintable(QStringLiteral("hoja %1: %2").arg(h).arg(hoja.left(200))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(PruebaPdfImpresion)
#include "test_pdf_impresion.moc"
