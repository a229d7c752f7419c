// Leftover temporaries of interrupted saves: only the program's own are deleted, only in the data
// root's own folders, and only when no save can still be writing them; the older versions' form is
// looked for once (the panel's listing: test_panel_datos).
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/RestosGuardado.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Writes a file last modified an hour ago, as a leftover of an earlier run would be.
bool EscribirViejo(const QString &ruta, const QByteArray &datos = QByteArray("resto"))
{
    if (!EscribirTodo(ruta, datos))
        return false;
    QFile f(ruta);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// A user's own copies whose names have the older versions' form.
const char *const kDelUsuario[] = {"x.pol.backup", "x.pol.previa", "y.bd.copias"};

// Every entry under `carpeta`, relative, sorted.
QStringList Contenido(const QString &carpeta)
{
    QStringList nombres;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        nombres << QDir(carpeta).relativeFilePath(it.next());
    nombres.sort();
    return nombres;
}

} // namespace

class TestRestosGuardado : public QObject {
    Q_OBJECT

private slots:
    void nombresAntiguos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("resto");
        QTest::newRow("solicitud") << "solicitud.pol.AbCdEf" << true;
        QTest::newRow("configuración") << "conf.bd.QwErTy" << true;
        QTest::newRow("extensión en mayúsculas") << "SOLICITUD.POL.aBcDeF" << true;
        QTest::newRow("nombre con puntos") << "a.b.pol.xYzzYx" << true;
        // Qt draws each letter on its own: one name in 32 is all of one case.
        QTest::newRow("seis mayúsculas") << "sol.pol.UQJZOK" << true;
        QTest::newRow("seis minúsculas") << "sol.pol.qwerty" << true;
        QTest::newRow("configuración, seis mayúsculas") << "conf.bd.ABCDEF" << true;
        QTest::newRow("configuración, seis minúsculas") << "CONF.BD.zzzzzz" << true;
        QTest::newRow("seis minúsculas como una palabra") << "informe.pol.backup" << true;
        QTest::newRow("copia del usuario, siete letras") << "informe.pol.backup1" << false;
        QTest::newRow("copia del usuario, cinco letras") << "informe.pol.COPIA" << false;
        QTest::newRow("cifras") << "informe.pol.123456" << false;
        QTest::newRow("otra extensión") << "notas.XxYyZz" << false;
        QTest::newRow("PDF") << "a.pdf.AbCdEf" << false;
        QTest::newRow("tres letras") << "a.pol.abc" << false;
        QTest::newRow("siete letras") << "a.pol.AbCdEfG" << false;
        QTest::newRow("con cifra") << "a.pol.AbCdE1" << false;
        QTest::newRow("con guion") << "a.pol.Ab-dEf" << false;
        QTest::newRow("letra no ASCII") << "a.pol.ÁbCdEf" << false;
        QTest::newRow("sin punto") << "a.polAbCdEfx" << false;
        QTest::newRow("sin nombre") << ".pol.AbCdEf" << false;
        QTest::newRow("el fichero mismo") << "a.pol" << false;
    }
    void nombresAntiguos()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, resto);
        QCOMPARE(EsRestoAntiguo(nombre), resto);
    }

    void nombresTemporales_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("temporal");
        QTest::newRow("solicitud") << "sol.pol.velmoran-AbCdEf.tmp" << true;
        QTest::newRow("de una hoja") << "personal_1.xlsx.velmoran-QWERTY.tmp" << true;
        QTest::newRow("de un nombre sin extensión") << "a.velmoran-qwerty.tmp" << true;
        QTest::newRow("la forma antigua") << "sol.pol.AbCdEf" << false;
        QTest::newRow("copia del usuario") << "sol.pol.backup" << false;
        QTest::newRow("sin nombre") << ".velmoran-AbCdEf.tmp" << false;
        QTest::newRow("cinco letras") << "sol.pol.velmoran-AbCdE.tmp" << false;
        QTest::newRow("siete letras") << "sol.pol.velmoran-AbCdEfG.tmp" << false;
        QTest::newRow("con cifra") << "sol.pol.velmoran-AbCdE1.tmp" << false;
        QTest::newRow("sin .tmp") << "sol.pol.velmoran-AbCdEf" << false;
        QTest::newRow("otro programa") << "sol.pol.otro-AbCdEf.tmp" << false;
        QTest::newRow("mayúsculas en el prefijo") << "sol.pol.VELMORAN-AbCdEf.tmp" << false;
    }
    void nombresTemporales()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, temporal);
        QCOMPARE(EsTemporalGuardado(nombre), temporal);
        QVERIFY(!EsRestoAntiguo(nombre) || !temporal);
    }

    // The names a save gives its temporaries are this program's form, never the older one.
    void nombresDeGuardado()
    {
        for (int i = 0; i < 200; ++i) {
            const QString nombre = NombreTemporalGuardado(QStringLiteral("x.pol"), ParteAleatoriaGuardado());
            QVERIFY2(EsTemporalGuardado(nombre), qPrintable(nombre));
            QVERIFY2(!EsRestoAntiguo(nombre), qPrintable(nombre));
        }
    }

    // Every name Qt gave the temporary of `x.pol` in older versions (QSaveFile's template) is
    // recognised.
    // One in 32 is all of one case, so among 1,000 names some are; a rule that skipped them
    // would fail here all but once in 10^13 runs.
    void nombresDeQt()
    {
        QTemporaryDir dir;
        const QRegularExpression forma(QStringLiteral("^x\\.pol\\.[A-Za-z]{6}$"));
        const QRegularExpression unaCaja(QStringLiteral("^x\\.pol\\.([A-Z]{6}|[a-z]{6})$"));
        int deUnaCaja = 0;
        for (int i = 0; i < 1000; ++i) {
            QTemporaryFile t(dir.filePath(QStringLiteral("x.pol")));
            QVERIFY(t.open());
            const QString nombre = QFileInfo(t.fileName()).fileName();
            QVERIFY2(forma.match(nombre).hasMatch(), qPrintable(nombre));
            QVERIFY2(EsRestoAntiguo(nombre), qPrintable(nombre));
            deUnaCaja += unaCaja.match(nombre).hasMatch() ? 1 : 0;
        }
        QVERIFY(deUnaCaja > 0);
    }

    // In the data root's own folders this program's old temporaries go: not a save in progress,
    // not folders or links, not the older form (looked for once, at start-up); elsewhere nothing.
    void limpiarCarpeta()
    {
        QTemporaryDir dir;
        const QString raiz = dir.path() + QLatin1Char('/');
        CarpetasTemporales carpetas(raiz);
        const QString c = raiz + QStringLiteral("pendientes/");
        for (const char *viejo :
             {"a.pol.velmoran-AbCdEf.tmp", "conf.bd.velmoran-QwErTy.tmp", "sub/b.pol.velmoran-GhIjKl.tmp",
              "a.pol.AbCdEf", "x.pol.backup", "notas.velmoran-XxYyZ.tmp", "a.pol", "fuera/real.pol"})
            QVERIFY(EscribirViejo(c + QLatin1String(viejo)));
        QVERIFY(EscribirTodo(c + QStringLiteral("c.pol.velmoran-NuEvOo.tmp"), "de un guardado en curso"));
        QVERIFY(QDir().mkpath(c + QStringLiteral("d.pol.velmoran-CaRpEt.tmp")));
        QVERIFY(QFile::link(c + QStringLiteral("fuera/real.pol"), c + QStringLiteral("e.pol.velmoran-EnLaCe.tmp")));
        const QStringList antes = Contenido(c);

        QCOMPARE(LimpiarRestosGuardado(c), 2);
        QStringList esperado = antes;
        esperado.removeAll(QStringLiteral("a.pol.velmoran-AbCdEf.tmp"));
        esperado.removeAll(QStringLiteral("conf.bd.velmoran-QwErTy.tmp"));
        QCOMPARE(Contenido(c), esperado);
        QCOMPARE(LeerTodo(c + QStringLiteral("fuera/real.pol")), QByteArray("resto"));

        QCOMPARE(LimpiarRestosGuardado(c, SubcarpetasRestos::Si), 1);
        esperado.removeAll(QStringLiteral("sub/b.pol.velmoran-GhIjKl.tmp"));
        QCOMPARE(Contenido(c), esperado);
        QCOMPARE(LimpiarRestosGuardado(c + QStringLiteral("no-existe"), SubcarpetasRestos::Si), 0);

        // The same leftovers in a folder that is not the data root's own stay.
        QTemporaryDir otra;
        QVERIFY(EscribirViejo(otra.filePath(QStringLiteral("a.pol.velmoran-AbCdEf.tmp"))));
        QCOMPARE(LimpiarRestosGuardado(otra.path(), SubcarpetasRestos::Si), 0);
        QCOMPARE(LimpiarRestosGuardado(c + QStringLiteral("sub")), 0);
        QVERIFY(QFile::exists(otra.filePath(QStringLiteral("a.pol.velmoran-AbCdEf.tmp"))));
    }

    // A save, an export or a template copy writes beside the user's own files, which stay whatever
    // their names; a leftover of an interrupted save goes only in the data root's own folders.
    void guardarRespetaLosFicherosDelUsuario_data()
    {
        QTest::addColumn<QString>("carpeta"); // relative to the data root; "/" first: outside it
        QTest::addColumn<QString>("fichero"); // what the program writes there
        QTest::addColumn<bool>("propia");
        QTest::newRow("carpeta elegida, solicitud") << "/elegida"
                                                    << "otra.pol" << false;
        QTest::newRow("carpeta elegida, página de respuesta") << "/elegida"
                                                              << "respuesta.html" << false;
        QTest::newRow("exportación de anexos") << "Plantillas/Anexos/Salida"
                                               << "personal_1.xlsx" << false;
        QTest::newRow("plantillas de anexos") << "Plantillas/Anexos/Entrada"
                                              << "personal.xlsx" << false;
        QTest::newRow("pendientes") << "pendientes"
                                    << "otra.pol" << true;
        QTest::newRow("presentadas") << "presentadas"
                                     << "otra.pol" << true;
        QTest::newRow("recuperación") << "recuperacion"
                                      << "0A1B.bd" << true;
        QTest::newRow("la raíz de datos") << ""
                                          << "conf.bd" << true;
    }
    void guardarRespetaLosFicherosDelUsuario()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, fichero);
        QFETCH(bool, propia);
        QTemporaryDir raiz, fuera;
        CarpetasTemporales carpetas(raiz.path());
        const QString c = (carpeta.startsWith(QLatin1Char('/')) ? fuera.path() : raiz.path() + QLatin1Char('/'))
            + carpeta + QLatin1Char('/');
        for (const char *nombre : kDelUsuario)
            QVERIFY(EscribirViejo(c + QLatin1String(nombre), nombre));
        QVERIFY(EscribirViejo(c + QStringLiteral("sub/x.pol.backup")));
        QVERIFY(EscribirViejo(c + QStringLiteral("z.pol.velmoran-AbCdEf.tmp")));

        GuardarArchivo(c + fichero, "nuevo");
        GuardarArchivo(c + fichero, "otra vez");

        QStringList esperado{fichero, QStringLiteral("sub"), QStringLiteral("sub/x.pol.backup")};
        for (const char *nombre : kDelUsuario) {
            esperado << QLatin1String(nombre);
            QCOMPARE(LeerTodo(c + QLatin1String(nombre)), QByteArray(nombre));
        }
        if (!propia)
            esperado << QStringLiteral("z.pol.velmoran-AbCdEf.tmp");
        esperado.sort();
        QCOMPARE(Contenido(c), esperado);
        QCOMPARE(LeerTodo(c + fichero), QByteArray("otra vez"));
    }

    // The older versions' leftovers in the data root's own folders go at the first start of this
    // version, and never after: a user's copy put there later stays.
    void restosAntiguosUnaVez()
    {
        QTemporaryDir dir, instalacion;
        const QString raiz = dir.path() + QLatin1Char('/');
        QVERIFY(EscribirTodo(raiz + QStringLiteral("conf.bd"), "conf"));
        const QStringList restos{QStringLiteral("conf.bd.QwErTy"), QStringLiteral("pendientes/sol.pol.AbCdEf"),
                                 QStringLiteral("presentadas/sol.POL.UQJZOK"),
                                 QStringLiteral("recuperacion/0A1B.bd.zzzzzz")};
        const QStringList quedan{QStringLiteral("Plantillas/Anexos/Salida/x.pol.backup"),
                                 QStringLiteral("pendientes/sub/a.pol.AbCdEf"), QStringLiteral("pendientes/sol.pol"),
                                 QStringLiteral("pendientes/sol.pol.backup1")};
        for (const QString &r : restos + quedan)
            QVERIFY(EscribirViejo(raiz + r));
        QVERIFY(EscribirTodo(raiz + QStringLiteral("pendientes/otra.pol.GuArDa"), "de un guardado en curso"));

        PrepararCarpetaPrograma(dir.path(), instalacion.path());
        for (const QString &r : restos)
            QVERIFY2(!QFile::exists(raiz + r), qPrintable(r));
        for (const QString &r : quedan)
            QVERIFY2(QFile::exists(raiz + r), qPrintable(r));
        QVERIFY(QFile::exists(raiz + QStringLiteral("pendientes/otra.pol.GuArDa")));
        QVERIFY(QFile::exists(raiz + QLatin1String(kMarcaRestosAntiguos)));

        for (const char *nombre : kDelUsuario)
            QVERIFY(EscribirViejo(raiz + QStringLiteral("pendientes/") + QLatin1String(nombre)));
        PrepararCarpetaPrograma(dir.path(), instalacion.path());
        QCOMPARE(LimpiarRestosAntiguos(dir.path()), 0);
        for (const char *nombre : kDelUsuario)
            QVERIFY2(QFile::exists(raiz + QStringLiteral("pendientes/") + QLatin1String(nombre)), nombre);
    }

    // A save leaves nothing of its own beside the file, keeps the file's permissions and writes
    // through a link to its target.
    void guardarSinRestos()
    {
        QTemporaryDir dir;
        const QString c = dir.path() + QLatin1Char('/');
        QVERIFY(EscribirTodo(c + QStringLiteral("a.pol"), "antes"));
        QVERIFY(QFile::setPermissions(c + QStringLiteral("a.pol"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(QFile::link(c + QStringLiteral("a.pol"), c + QStringLiteral("enlace.pol")));
        GuardarArchivo(c + QStringLiteral("enlace.pol"), "después");
        QCOMPARE(Contenido(c), (QStringList{QStringLiteral("a.pol"), QStringLiteral("enlace.pol")}));
        QVERIFY(QFileInfo(c + QStringLiteral("enlace.pol")).isSymLink());
        QCOMPARE(LeerTodo(c + QStringLiteral("a.pol")), QByteArray("después"));
        QCOMPARE(QFile::permissions(c + QStringLiteral("a.pol")),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                     | QFileDevice::ReadGroup);
        GuardarArchivo(c + QStringLiteral("b.bd"), "secreto", CarpetaDestino::DebeExistir,
                       PermisosArchivo::SoloPropietario);
        QCOMPARE(QFile::permissions(c + QStringLiteral("b.bd")),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
};

QTEST_MAIN(TestRestosGuardado)
#include "test_restos_guardado.moc"
