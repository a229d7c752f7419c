#pragma once
// The three converters of the draft pipeline. Each takes the arguments that follow its class
// name on the command line and answers the process exit status: 0 only on success.
#include <QStringList>

// pdfConv <exchange document> [fonts folder]
int EjecutarPdfConv(const QStringList &argumentos);

// PdfMerge <work folder> <output: ...tempTotal.pdf>
int EjecutarPdfMerge(const QStringList &argumentos);

// PostProcesoCabsPies <7 templates> <band cm> <first page number> <pages skipped> <input> <output> [fonts]
int EjecutarCabsPies(const QStringList &argumentos);

// Exit statuses.
inline constexpr int kSalidaExito = 0;
inline constexpr int kSalidaFallo = 1;
inline constexpr int kSalidaUso = 2;
