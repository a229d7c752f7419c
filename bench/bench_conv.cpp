// The converter runtime timed as the draft pipeline runs it: the three command lines
// (pages to PDF, join, headers and overlay) one after another, each a real process.
#include "common/DivisionComandos.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Set in main before any benchmark runs; ejecutar starts this program for every command line.
QString g_conversor;
// The source tree root, from which the constructor of Trabajo copies the two templates.
QString g_fuentes;

// Style sheet placed in the <style> element of every generated page.
const char *kEstilo = "body{font-family:Arial;font-size:9pt;}\n"
                      ".titulo{font-size:12pt;font-weight:bold;margin-bottom:3mm;}\n"
                      "table{border:1pt solid black;}\n"
                      "th{background-color:#E0E0E0;border:0.5pt solid black;padding:0.8mm;}\n"
                      "td{border:0.5pt solid black;padding:0.8mm;}\n"
                      ".num{text-align:right;}\n";

// One page as XML: the title "Anexo <pagina>" and a table of rows primera to primera + filas - 1.
// The amount cell is i * 1234 followed by ",00", so i = 3 gives "3702,00".
QByteArray PaginaConTabla(int pagina, int primera, int filas)
{
    QByteArray t = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tform><style>";
    t += kEstilo;
    t += "</style><body><p class=\"titulo\">Anexo " + QByteArray::number(pagina)
        + "</p><table><thead><tr>"
          "<th width=\"8%\">N\xBA</th><th>Apellidos y nombre</th><th width=\"20%\">Titulaci\xF3n</th>"
          "<th width=\"14%\">Importe</th></tr></thead><tbody>\r\n";
    for (int i = primera; i < primera + filas; ++i)
        t += "<tr><td class=\"num\">" + QByteArray::number(i) + "</td><td>Persona n\xFAmero " + QByteArray::number(i)
            + " P\xE9rez Garc\xED"
              "a</td><td>Ingenier\xED"
              "a</td><td class=\"num\">"
            + QByteArray::number(i * 1234) + ",00</td></tr>\r\n";
    t += "</tbody></table></body></tform>\r\n";
    return t;
}

// A working folder for the converter. The constructor writes the pages and templates once, and
// ejecutarTodo can then run the three commands any number of times on them.
class Trabajo {
public:
    // m_w keeps a trailing slash; ejecutarTodo removes it where it needs the bare folder.
    explicit Trabajo(const QList<QByteArray> &paginas) : m_w(m_dir.path() + "/java/")
    {
        QDir().mkpath(m_w);
        QByteArray lista;
        for (qsizetype i = 0; i < paginas.size(); ++i) {
            const QString ruta = m_w + "Btemp" + QString::number(i) + ".xml";
            escribir(ruta, paginas[i]);
            // Page files are listed in index order, so the exchange file names them as Btemp0.xml,
            // Btemp1.xml, and so on.
            lista += "<inFile>" + ruta.toUtf8() + "</inFile>";
        }
        m_intercambio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<comApp><workPaths><inFiles>" + lista
            + "</inFiles></workPaths></comApp>\n";
        QByteArray cabecera = leer(g_fuentes + "/data/xml_p_ini_codigo.xtf");
        // Removes the "#codivelmor#" placeholder from the header template. If the template cannot
        // be read, an empty file is written instead.
        escribir(m_w + "ini_t.xtf", cabecera.replace("#codivelmor#", ""));
        // Later commands name both templates by bare file name. ejecutar sets the working folder
        // to m_w, so those names are found there.
        escribir(m_w + "xml_borrador.xtf", leer(g_fuentes + "/data/xml_borrador.xtf"));
    }

    // The three command lines; false when any of them fails.
    bool ejecutarTodo()
    {
        // The exchange file is written again before each run, so every iteration starts from the
        // same content.
        escribir(m_w + "Bcomunicacion.xml", m_intercambio);
        const QString d = m_w.chopped(1);
        // && stops at the first failing command, and the later ones do not run. The second command
        // joins the files in d into BtempTotal.pdf, and the third writes B.pdf at the root of the
        // temporary folder.
        return ejecutar("-Djava.ext.dirs=\"" + d + "\" -Xmx384M -cp .;pdfConv.jar pdfConv \"" + m_w
                        + "Bcomunicacion.xml\" /usr/share/fonts/")
            && ejecutar("-Djava.ext.dirs=\"" + d
                        + "\" -Xmx384M -cp .;PaginaORVEN.jar "
                          "vestra/conversores/paginacionpdf/PdfMerge \""
                        + d + "\" \"" + m_w + "BtempTotal.pdf\" ")
            && ejecutar("-Djava.ext.dirs=\"" + d
                        + "\" -Xmx384M -cp .;PaginaORVEN.jar "
                          "vestra/conversores/paginacionpdf/PostProcesoCabsPies \"xml_borrador.xtf\" \"\" \"\" \"\" "
                          "\"ini_t.xtf\" \"\" \"\" 2.5 1 0 \""
                        + m_w + "BtempTotal.pdf\" \"" + m_dir.path() + "/B.pdf\" /usr/share/fonts/");
    }

private:
    // A file that cannot be opened is skipped without any report.
    static void escribir(const QString &ruta, const QByteArray &datos)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(datos);
    }
    static QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // DividirLineaComandos splits the line into arguments. A run counts as success when it
    // finishes within 60 s, exits normally and returns code 0. A timeout counts as failure.
    bool ejecutar(const QString &linea)
    {
        QProcess p;
        p.setWorkingDirectory(m_w);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(g_conversor, DividirLineaComandos(linea));
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Declared before m_w, so it is built first; the initializer of m_w reads its path.
    QTemporaryDir m_dir;
    QString m_w;
    QByteArray m_intercambio;
};

// The working folder is prepared outside the timed loop. The first failure marks the benchmark
// with an error and stops it.
void Ejecutar(benchmark::State &estado, const QList<QByteArray> &paginas)
{
    Trabajo t(paginas);
    for (auto _ : estado)
        if (!t.ejecutarTodo()) {
            estado.SkipWithError("velmoran-conv falló");
            break;
        }
}

// Six page files whose tables hold 1,000 rows in all.
void BM_TresOrdenes_SeisPaginas_1000Filas(benchmark::State &estado)
{
    QList<QByteArray> paginas;
    int primera = 1;
    for (int p = 0; p < 6; ++p) {
        // Four pages of 167 rows and two of 166 give 1000 rows. primera runs 1, 168, 335, 502,
        // 669, 835, so rows are numbered 1 to 1000.
        const int filas = p < 4 ? 167 : 166;
        paginas.append(PaginaConTabla(p + 1, primera, filas));
        primera += filas;
    }
    Ejecutar(estado, paginas);
}
// The work happens in child processes, which this process's CPU time would not count; wall time is
// reported instead.
BENCHMARK(BM_TresOrdenes_SeisPaginas_1000Filas)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page file: a short form page.
void BM_TresOrdenes_UnaPagina(benchmark::State &estado) { Ejecutar(estado, {PaginaConTabla(1, 1, 12)}); }
BENCHMARK(BM_TresOrdenes_UnaPagina)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
    g_conversor = QCoreApplication::applicationDirPath() + "/../bin/velmoran-conv";
    // The templates are read from the source tree, found from this file's own path.
    g_fuentes = QStringLiteral(VELMORAN_SOURCE_DIR);
    // Without the converter the program stops with code 1 before any benchmark is set up.
    if (!QFile::exists(g_conversor)) {
        std::fprintf(stderr, "no se encuentra %s\n", qPrintable(g_conversor));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
