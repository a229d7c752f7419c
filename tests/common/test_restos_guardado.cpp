// Leftover temporaries of interrupted saves: only the program's own are deleted, and only when no
// save can still be writing them; a save clears its folder (the panel's listing: test_panel_datos).
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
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
    void nombres_data()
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
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, resto);
        QCOMPARE(EsRestoGuardado(nombre), resto);
    }

    // Every name Qt gives the temporary of `x.pol` (the template QSaveFile uses) is recognised.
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
            QVERIFY2(EsRestoGuardado(nombre), qPrintable(nombre));
            deUnaCaja += unaCaja.match(nombre).hasMatch() ? 1 : 0;
        }
        QVERIFY(deUnaCaja > 0);
    }

    void limpiarCarpeta()
    {
        QTemporaryDir dir;
        const QString c = dir.path() + QLatin1Char('/');
        for (const char *viejo : {"a.pol.AbCdEf", "conf.bd.QwErTy", "b.pol.UQJZOK", "sub/b.pol.GhIjKl", "a.pol",
                                  "informe.pol.backup1", "notas.XxYyZz", "a.pol.abc", "fuera/real.pol"})
            QVERIFY(EscribirViejo(c + QLatin1String(viejo)));
        QVERIFY(EscribirTodo(c + QStringLiteral("c.pol.NuEvOo"), "de un guardado en curso"));
        QVERIFY(QDir().mkpath(c + QStringLiteral("d.pol.CaRpEt")));
        QVERIFY(QFile::link(c + QStringLiteral("fuera/real.pol"), c + QStringLiteral("e.pol.EnLaCe")));
        const QStringList antes = Contenido(c);

        QCOMPARE(LimpiarRestosGuardado(c), 3);
        QStringList esperado = antes;
        esperado.removeAll(QStringLiteral("a.pol.AbCdEf"));
        esperado.removeAll(QStringLiteral("conf.bd.QwErTy"));
        esperado.removeAll(QStringLiteral("b.pol.UQJZOK"));
        QCOMPARE(Contenido(c), esperado);
        QCOMPARE(LeerTodo(c + QStringLiteral("fuera/real.pol")), QByteArray("resto"));

        QCOMPARE(LimpiarRestosGuardado(c, SubcarpetasRestos::Si), 1);
        esperado.removeAll(QStringLiteral("sub/b.pol.GhIjKl"));
        QCOMPARE(Contenido(c), esperado);
        QCOMPARE(LimpiarRestosGuardado(c + QStringLiteral("no-existe"), SubcarpetasRestos::Si), 0);
    }

    // A save clears its own folder, not the others.
    void guardarLimpiaSuCarpeta()
    {
        QTemporaryDir dir;
        const QString c = dir.path() + QLatin1Char('/');
        QVERIFY(EscribirViejo(c + QStringLiteral("otra.pol.AbCdEf")));
        QVERIFY(EscribirViejo(c + QStringLiteral("x.pol.backup1")));
        QVERIFY(EscribirViejo(c + QStringLiteral("sub/y.pol.AbCdEf")));
        GuardarArchivo(c + QStringLiteral("x.pol"), "nuevo");
        QCOMPARE(Contenido(c),
                 (QStringList{QStringLiteral("sub"), QStringLiteral("sub/y.pol.AbCdEf"), QStringLiteral("x.pol"),
                              QStringLiteral("x.pol.backup1")}));
    }
};

QTEST_MAIN(TestRestosGuardado)
#include "test_restos_guardado.moc"
