#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's DF-e documents, in a demo store whose databases exist: a monitor folder
// "ACBrMonitor" in the program folder named by "C:\tvl\acbr_path.DAD", an inbox "Caixa" in it
// with NF-e 4.00 of demo suppliers addressed to the store (some items linked to products through
// CODIGODOFORNECEDOR, some by barcode, some not registered), their CIENCIA rows, and the store's
// CNPJ (configuration item 3) when it has none. The XML carry no signature. False with the
// reason in *erro.
bool criarDfeDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

// The demo store's CNPJ.
inline constexpr char kCnpjLojaDemo[] = "11.222.333/0001-81";

} // namespace kv
