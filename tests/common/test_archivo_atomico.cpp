// Whole-file reads and atomic writes when they fail: the reason is told in Spanish (the system's
// text only as a detail), the old file stays intact and no temporary is left. Failures come from
// the write fault seam (root ignores permissions) and from causes that are real for anyone.
#include "ApoyoPruebas.h"
#include "ComprobarMotivo.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/MotivoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>

namespace {

// Written before a save in the rows where a file already exists. Every failure path must leave
// exactly these bytes in place.
const QByteArray kAnterior("contenido anterior, que debe sobrevivir a cualquier fallo");

// Builds n bytes cycling from 'a' to 'z', so Datos(28) ends in "ab". A file that kept fewer or
// older bytes therefore compares unequal.
QByteArray Datos(int n)
{
    QByteArray d(n, '\0');
    for (int i = 0; i < n; ++i)
        d[i] = char('a' + i % 26);
    return d;
}

// The message of the ErrorVelmoran raised by `f`, or "(no falla)".
template <typename F>
QString MensajeDe(F f)
{
    // Only ErrorVelmoran is caught, so any other exception escapes and fails the test. A call that
    // does not throw yields the fixed text, which then shows in the QCOMPARE output.
    try {
        f();
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return QStringLiteral("(no falla)");
}

} // namespace

// Exercises MotivoErrorArchivo directly, then GuardarArchivo and LeerArchivo under the write fault
// seam and under real file-system conditions. Each case checks the message, the old file and what
// is left in the folder.
class TestArchivoAtomico : public QObject {
    Q_OBJECT

private slots:
    // Each cause a user can act on has its own sentence; the system's text follows as a detail.
    void frases_data()
    {
        // Each row pairs an error number with an operation. EACCES and ENOENT appear twice because
        // the sentence depends on whether the file was being read or written.
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("leer");
        QTest::addColumn<QString>("frase");
        QTest::newRow("disco lleno") << ENOSPC << false << "No queda espacio libre en el disco.";
        QTest::newRow("cuota") << EDQUOT << false << "Se ha agotado la cuota de disco del usuario.";
        QTest::newRow("sin permiso") << EACCES << false << "No tiene permiso para escribir en esa carpeta.";
        // EPERM shares the write-permission sentence of EACCES, and EBUSY and ETXTBSY below also
        // share one sentence.
        QTest::newRow("operación no permitida") << EPERM << false << "No tiene permiso para escribir en esa carpeta.";
        QTest::newRow("sin permiso de lectura") << EACCES << true << "No tiene permiso para leer ese archivo.";
        QTest::newRow("solo lectura") << EROFS << false << "El disco o la carpeta es de solo lectura.";
        QTest::newRow("sin carpeta") << ENOENT << false << "La carpeta no existe.";
        QTest::newRow("sin archivo") << ENOENT << true << "El archivo no existe.";
        QTest::newRow("ocupado") << EBUSY << false << "El archivo está en uso por otro programa.";
        QTest::newRow("programa en uso") << ETXTBSY << false << "El archivo está en uso por otro programa.";
        QTest::newRow("nombre largo") << ENAMETOOLONG << false
                                      << "El nombre del archivo o de la carpeta es demasiado largo.";
        // EXDEV has no sentence of its own, so these two rows check the generic fallback for each
        // operation.
        QTest::newRow("otra causa al escribir") << EXDEV << false << "No se ha podido escribir el archivo.";
        QTest::newRow("otra causa al leer") << EXDEV << true << "No se ha podido leer el archivo.";
    }
    void frases()
    {
        QFETCH(int, numero);
        QFETCH(bool, leer);
        QFETCH(QString, frase);
        // The Qt text passed here must be ignored: with a non-zero number the expected detail is
        // qt_error_string of that number.
        const QString motivo = MotivoErrorArchivo(numero, leer ? OperacionArchivo::Leer : OperacionArchivo::Escribir,
                                                  QStringLiteral("texto de Qt, que no se usa"));
        QCOMPARE(motivo,
                 frase + QStringLiteral(" (detalle del sistema: ") + qt_error_string(numero) + QLatin1Char(')'));
        // InglesEnMotivo must find nothing in the whole motivo, detail included. On failure the
        // motivo is printed.
        QVERIFY2(InglesEnMotivo(motivo).isEmpty(), qPrintable(motivo));
    }

    // Without an error number the detail is Qt's text, unless it says nothing.
    void sinNumero()
    {
        // With number 0 the third argument becomes the detail. The text "Unknown error" is dropped
        // entirely, leaving only the generic sentence.
        QCOMPARE(MotivoErrorArchivo(0, OperacionArchivo::Escribir, QStringLiteral("Rename failed")),
                 QStringLiteral("No se ha podido escribir el archivo. (detalle del sistema: Rename failed)"));
        QCOMPARE(MotivoErrorArchivo(0, OperacionArchivo::Escribir, QStringLiteral("Unknown error")),
                 QStringLiteral("No se ha podido escribir el archivo."));
        // Without a third argument there is no detail at all.
        QCOMPARE(MotivoErrorArchivo(0, OperacionArchivo::Leer), QStringLiteral("No se ha podido leer el archivo."));
    }

    // A real full disk: /dev/full refuses every write with the system's error number.
    void discoLlenoReal()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("este sistema no tiene /dev/full");
        QFile lleno(QStringLiteral("/dev/full"));
        // Unbuffered makes the write reach the device at once, so it returns -1 here instead of
        // buffering the three bytes and failing later on flush.
        QVERIFY(lleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Cleared first so the number read next can only come from this write.
        BorrarErrorSistema();
        QCOMPARE(lleno.write("abc", 3), qint64(-1));
        const int numero = ErrorSistema();
        QCOMPARE(numero, ENOSPC);
        const QString motivo = MotivoErrorArchivo(numero, OperacionArchivo::Escribir, lleno.errorString());
        // Only the beginning is checked, since the system's detail text can differ between
        // systems.
        QVERIFY2(motivo.startsWith(QLatin1String("No queda espacio libre en el disco. (detalle del sistema: ")),
                 qPrintable(motivo));
    }

    // The seam: the write stops after some bytes with the given error number.
    void guardarQueFalla_data()
    {
        // bytes is how many bytes the seam lets through before failing with numero. existia says
        // whether an old file is there beforehand.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("existia");
        QTest::addColumn<QString>("frase");
        // Every row allows fewer than the 4096 bytes saved: 1000 fails midway, 4095 fails on the
        // last byte, and 0 fails on the first.
        QTest::newRow("disco lleno a mitad") << qint64(1000) << ENOSPC << true << "No queda espacio libre en el disco.";
        QTest::newRow("disco lleno, fichero nuevo")
            << qint64(1) << ENOSPC << false << "No queda espacio libre en el disco.";
        QTest::newRow("sin permiso") << qint64(0) << EACCES << true << "No tiene permiso para escribir en esa carpeta.";
        QTest::newRow("solo lectura") << qint64(0) << EROFS << true << "El disco o la carpeta es de solo lectura.";
        QTest::newRow("cuota a mitad") << qint64(4095) << EDQUOT << true
                                       << "Se ha agotado la cuota de disco del usuario.";
        QTest::newRow("en uso") << qint64(0) << EBUSY << false << "El archivo está en uso por otro programa.";
    }
    void guardarQueFalla()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, numero);
        QFETCH(bool, existia);
        QFETCH(QString, frase);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("solicitud.pol"));
        if (existia)
            QVERIFY(EscribirTodo(ruta, kAnterior));
        QString mensaje;
        {
            // The guard lives only in this block, so the save after it runs without the seam.
            FalloEscrituraTemporal fallo(bytes, numero);
            mensaje = MensajeDe([&] { GuardarArchivo(ruta, Datos(4096)); });
        }
        // The full message is the fixed prefix with the native path, then the cause sentence, then
        // the detail for the number the seam reported.
        QCOMPARE(mensaje,
                 QStringLiteral("No se puede escribir el fichero %1: %2 (detalle del sistema: %3)")
                     .arg(QDir::toNativeSeparators(ruta), frase, qt_error_string(numero)));
        QVERIFY2(InglesEnMotivo(mensaje).isEmpty(), qPrintable(mensaje));
        // A failed save must keep the old file byte for byte, or create nothing when there was
        // none.
        if (existia)
            QCOMPARE(LeerTodo(ruta), kAnterior);
        else
            QVERIFY(!QFile::exists(ruta));
        // Hidden entries are listed too, so a leftover dot-named temporary would make the list
        // differ from just the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existia ? QStringList{QStringLiteral("solicitud.pol")} : QStringList());
        // Without the guard the same save succeeds.
        GuardarArchivo(ruta, Datos(4096));
        // Shows that the seam, not the folder, caused the failure, and that the replacement then
        // succeeds over the old file.
        QCOMPARE(LeerTodo(ruta), Datos(4096));
    }

    // A write that fits within the bytes allowed succeeds; guards nest and restore what was before.
    void guardiasAnidadas()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
        // Checked before and after, so the nested guards are shown to restore the inactive state.
        QVERIFY(!FalloEscrituraActivo());
        {
            // The outer guard allows 0 bytes and fails with EACCES. The inner one allows 10 bytes,
            // fails with ENOSPC, and takes over while it lives.
            FalloEscrituraTemporal exterior(0, EACCES);
            {
                FalloEscrituraTemporal interior(10, ENOSPC);
                // Exactly 10 bytes fit the inner allowance, while 11 bytes exceed it by one and
                // fail with the disk-full sentence.
                GuardarArchivo(ruta, Datos(10));
                QCOMPARE(LeerTodo(ruta), Datos(10));
                QVERIFY(
                    MensajeDe([&] { GuardarArchivo(ruta, Datos(11)); }).contains(QLatin1String("No queda espacio")));
            }
            // With the inner guard gone the outer rule is back. It allows 0 bytes, so the same 11
            // bytes now fail with the permission sentence.
            QVERIFY(MensajeDe([&] { GuardarArchivo(ruta, Datos(11)); }).contains(QLatin1String("No tiene permiso")));
            GuardarArchivo(ruta, QByteArray()); // nothing to write: nothing fails
            // The empty save replaced the 10-byte file rather than leaving it.
            QCOMPARE(LeerTodo(ruta), QByteArray());
        }
        QVERIFY(!FalloEscrituraActivo());
        GuardarArchivo(ruta, Datos(11));
        QCOMPARE(LeerTodo(ruta), Datos(11));
    }

    // Causes that are real for root too, through the real error numbers.
    void causasReales_data()
    {
        QTest::addColumn<QString>("relativa"); // under a folder holding the file "fichero" and the folder "carpeta"
        QTest::addColumn<bool>("leer");
        QTest::addColumn<bool>("carpetaDebeExistir");
        QTest::addColumn<QString>("esperado"); // how the message begins
        // A single name of 304 characters, used both to save and to read.
        const QString largo = QString(300, QLatin1Char('n')) + QStringLiteral(".pol");
        // DebeExistir means the missing folders are not created, which the check for "no"
        // afterwards confirms.
        QTest::newRow("carpeta ausente") << "no/existe/conf.bd" << false << true
                                         << "No se puede escribir el fichero {ruta}: La carpeta no existe.";
        QTest::newRow("el destino es una carpeta")
            << "carpeta" << false << false
            << "No se puede escribir el fichero {ruta}: Ese nombre es el de una carpeta, no el de un archivo.";
        QTest::newRow("nombre demasiado largo")
            << largo << false << false
            << "No se puede escribir el fichero {ruta}: El nombre del archivo o de la carpeta es demasiado largo.";
        // With CarpetaDestino::Crear the folder "fichero" must be created, but a file already has
        // that name. The message then names the folder, not the target file.
        QTest::newRow("la carpeta es un fichero")
            << "fichero/a.pol" << false << false
            << "No se puede crear la carpeta {carpeta}: Ya existe un archivo con ese nombre.";
        // Here the folder to create lies below the file "fichero", so the cause differs from the
        // row above.
        QTest::newRow("la ruta pasa por un fichero")
            << "fichero/sub/a.pol" << false << false
            << "No se puede crear la carpeta {carpeta}: La carpeta no existe: una parte de la ruta es un archivo.";
        // A missing file on read gives a shorter form, with no separate cause after a colon.
        QTest::newRow("leer lo que no existe") << "nada.pol" << true << false << "No existe el fichero {ruta}.";
        QTest::newRow("leer una carpeta")
            << "carpeta" << true << false
            << "No se puede abrir el fichero {ruta}: Ese nombre es el de una carpeta, no el de un archivo.";
        QTest::newRow("leer un nombre demasiado largo")
            << largo << true << false
            << "No se puede abrir el fichero {ruta}: El nombre del archivo o de la carpeta es demasiado largo.";
    }
    void causasReales()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, leer);
        QFETCH(bool, carpetaDebeExistir);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        // The fixture is a file holding kAnterior and an empty folder. Every row must leave both
        // untouched.
        QVERIFY(EscribirTodo(dir.filePath(QStringLiteral("fichero")), kAnterior));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
        const QString ruta = dir.filePath(relativa);
        const QString mensaje = MensajeDe([&] {
            if (leer)
                LeerArchivo(ruta);
            else
                GuardarArchivo(ruta, Datos(100),
                               carpetaDebeExistir ? CarpetaDestino::DebeExistir : CarpetaDestino::Crear);
        });
        // {carpeta} becomes the absolute parent folder of the target; for "fichero/sub/a.pol" that
        // path ends in fichero/sub. Both placeholders use native separators.
        const QString inicio
            = QString(esperado)
                  .replace(QLatin1String("{ruta}"), QDir::toNativeSeparators(ruta))
                  .replace(QLatin1String("{carpeta}"), QDir::toNativeSeparators(QFileInfo(ruta).absolutePath()));
        // startsWith is used because a system detail may follow the expected beginning.
        QVERIFY2(mensaje.startsWith(inicio), qPrintable(mensaje));
        QVERIFY2(InglesEnMotivo(mensaje).isEmpty(), qPrintable(mensaje));
        QCOMPARE(LeerTodo(dir.filePath(QStringLiteral("fichero"))), kAnterior);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("carpeta"))).isDir());
        // Shows that the DebeExistir row did not create the missing chain of folders.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
        // Exactly the two fixture entries remain, hidden ones included, so no failure left a
        // temporary or a new folder behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("carpeta"), QStringLiteral("fichero")}));
    }
};

QTEST_GUILESS_MAIN(TestArchivoAtomico)
#include "test_archivo_atomico.moc"
