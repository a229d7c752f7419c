// The installation's group lists and documents as the build lays them out: the encrypted group
// lists the row editors read, the group documents (services pairs marked as the rule says) and
// the information and help documents, read back with pdftotext.
#include "ApoyoPruebas.h"
#include "common/IniCifrado.h"
#include "formulario/GruposServicios.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The text of an installed PDF, laid out as on the page, every run of blanks made one blank.
QString TextoPdf(const QString &relativa)
{
    const QString ruta = InstalacionCompilada() + QLatin1Char('/') + relativa;
    // A missing file or a failed run returns a marker text instead of throwing, so the caller's
    // match fails and shows the path in its message.
    if (!QFileInfo::exists(ruta))
        return QStringLiteral("<no existe %1>").arg(ruta);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // A run that does not finish within 60 seconds, or that exits non-zero, counts as failed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falló con %1>").arg(ruta);
    // Simplifying each line trims it and collapses runs of blanks, so the anchored row pattern and
    // the expected phrases match however pdftotext spaced the columns.
    QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (QString &l : lineas)
        l = l.simplified();
    return lineas.join(QLatin1Char('\n'));
}

} // namespace

class PruebaDocumentosInstalados : public QObject {
    Q_OBJECT
private slots:
    // A skip in initTestCase skips the whole test case when pdftotext is not on the path.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext no está instalado");
    }

    // The sample packs section, key and expected value as "letter|number|name", split on "|" in
    // the test.
    void listasDeGrupos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("letras");
        QTest::addColumn<int>("subgrupos");
        QTest::addColumn<QString>("muestra"); // letter, number, name
        QTest::newRow("obras") << "grupos_O"
                               << "ABCDEFGHIJK" << 69 << "C|2|Estructuras de fábrica u hormigón";
        QTest::newRow("servicios") << "grupos_S"
                                   << "LMNOPQRSTUV" << 73 << "L|4|Lectura de contadores";
    }
    void listasDeGrupos()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, letras);
        QFETCH(int, subgrupos);
        QFETCH(QString, muestra);
        CarpetasTemporales carpetas(QDir::tempPath(), InstalacionCompilada());
        // Read from the encrypted file: the plain source is not installed.
        QVERIFY(!QFileInfo::exists(CarpetaInstalacion() + nombre + QStringLiteral(".ini")));
        const std::unique_ptr<LectorIni> lista = CargarIni(nombre);
        // The keys of the "grupos" section, joined in order, must spell the letters exactly; each
        // letter then names a section whose keys are its subgroups, and together they must add up
        // to the total.
        QCOMPARE(lista->Claves(QStringLiteral("grupos")).join(QString()), letras);
        int cuantos = 0;
        for (const QString &letra : lista->Claves(QStringLiteral("grupos")))
            cuantos += static_cast<int>(lista->Claves(letra).size());
        QCOMPARE(cuantos, subgrupos);
        const QStringList m = muestra.split(QLatin1Char('|'));
        QCOMPARE(lista->Valor(m[0], m[1]), m[2]);
    }

    // Every subgroup line of the services document says whether the pair is still admitted.
    void serviciosMarcaLosParesRetirados()
    {
        const QString texto = TextoPdf(QStringLiteral("docs/Grupos y subgrupos de Servicios.pdf"));
        // Matches lines that start with a letter from L to V, a dash and a number, and end with
        // the admission mark; "admitido" is never capitalised in the middle, so "No admitido" is
        // always taken whole.
        static const QRegularExpression kFila(QStringLiteral("^([L-V])-(\\d+) .*? (No admitido|Admitido)$"),
                                              QRegularExpression::MultilineOption);
        int filas = 0, retirados = 0;
        for (const QRegularExpressionMatch &m : kFila.globalMatch(texto)) {
            const bool retirado = m.captured(3) == QLatin1String("No admitido");
            // The mark printed on each line must agree with ParNoAdmitidoServicios for that letter
            // and number.
            QVERIFY2(retirado == ParNoAdmitidoServicios(m.captured(1), m.captured(2)), qPrintable(m.captured(0)));
            ++filas;
            retirados += retirado;
        }
        // All 73 services subgroups must be found, 37 of them marked as not admitted.
        QCOMPARE(filas, 73);
        QCOMPARE(retirados, 37);
    }

    void textos_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("grupos de obras") << "docs/Grupos y subgrupos OBRAS.pdf"
                                         << QStringList{"Grupo A. Movimiento de tierras y perforaciones",
                                                        "A-1 Desmontes y vaciados", "Grupo K. Especiales"};
        QTest::newRow("grupos de servicios")
            << "docs/Grupos y subgrupos de Servicios.pdf"
            << QStringList{"Grupo L. Servicios administrativos", "L-2 Servicios de gestión de cobros No admitido",
                           "T-1 Servicios de publicidad Admitido"};
        QTest::newRow("información de obras")
            << "docs/INFORMACIÓN GENERAL SOBRE LOS CERTIFICADOS DE OBRA.pdf"
            << QStringList{"Información general sobre los certificados de obra", "Importe anual ejecutado", "6 obras",
                           "se supera el máximo de 6 obras en el año 2019."};
        QTest::newRow("información de servicios") << "docs/INFORMACION_SERVICIOS.pdf"
                                                  << QStringList{"Información sobre los servicios ejecutados",
                                                                 "el 90 % de la suma", "4 trabajos", "cuentan 135 €"};
        QTest::newRow("ayuda del personal")
            << "docs/personal-anexo.pdf"
            << QStringList{"Anexo I. Plantilla de medios personales de la empresa", "CODIGOOCUPACION"};
        QTest::newRow("ayuda de la asistencia")
            << "docs/asistencia-tecnica.pdf"
            << QStringList{"Anexo II. Asistencia técnica contratada", "ESPECIALIZACIÓN"};
        QTest::newRow("ayuda de la maquinaria")
            << "docs/maquinaria-anexo.pdf"
            << QStringList{"Anexo III. Plantilla de maquinaria, material y equipo técnico", "FABRICACION"};
    }
    // Each expected phrase must appear in the simplified text; on a miss the message shows the
    // first 3000 characters of what was read.
    void textos()
    {
        QFETCH(QString, documento);
        QFETCH(QStringList, textos);
        const QString texto = TextoPdf(documento);
        for (const QString &t : textos)
            QVERIFY2(texto.contains(t), qPrintable(QStringLiteral("«%1» no está en:\n%2").arg(t, texto.left(3000))));
    }
};

QTEST_GUILESS_MAIN(PruebaDocumentosInstalados)
#include "test_documentos_instalados.moc"
