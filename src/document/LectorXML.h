#pragma once
// Parsing of application documents into the tree of NodoXML. The files the program writes
// itself (ISO-8859-1, no attributes, comments or other markup) are read directly; any other
// document, and any document the direct reading does not accept, is parsed with expat, a strict,
// conforming parser, so what is accepted and every message stay expat's. The direct reading is
// ours because expat alone took most of the time budget for opening a full application.
//
// The encoding comes from a byte-order mark or the declaration (UTF-8 when there is none):
// ISO-8859-1, UTF-8, UTF-16, US-ASCII and windows-1252, under their usual names.
// Text made only of blanks is kept as the value of an element without children and dropped
// between elements. U+FEFF inside the document (not the byte-order mark that starts it) is a
// character like any other, also at the start of a text, and not a blank. Comments, processing instructions, the document type and attributes are
// ignored; external entities are never fetched. Every failure raises ErrorVelmoran with a
// Spanish message that gives line and column.
#include <QByteArray>
#include <memory>

class ArbolXML;

// Deepest element nesting accepted; the application document itself uses seven levels.
inline constexpr int kProfundidadMaximaXML = 64;

// The tree of the document held in `bytes`; its root is ArbolXML::Raiz().
std::shared_ptr<ArbolXML> LeerArbolXML(const QByteArray &bytes);

// The two readings on their own, so that they can be compared: for every document both give
// the same tree, or the direct one gives up.
// The direct reading: the tree, or null when the document is outside the subset it reads (it
// never raises; LeerArbolXML then uses expat).
std::shared_ptr<ArbolXML> LeerArbolXMLDirecto(const QByteArray &bytes);
// The expat reading of any document; raises ErrorVelmoran like LeerArbolXML.
std::shared_ptr<ArbolXML> LeerArbolXMLConExpat(const QByteArray &bytes);
