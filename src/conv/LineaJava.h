#pragma once
// The converter runtime is started with the command lines of a Java runtime: options (heap,
// -D properties, class path) are read and ignored; the main class picks the converter.
#include <QString>
#include <QStringList>

struct LineaJava {
    QString clase; // main class without its package: "pdfConv", "PdfMerge", ...
    QStringList argumentos; // what follows the class
};

// Raises ErrorVelmoran when no main class is given or an option needs a value it lacks.
LineaJava InterpretarLineaJava(const QStringList &argumentos);
