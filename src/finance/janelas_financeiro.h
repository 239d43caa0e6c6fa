#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the finance module's windows: the chart of accounts "Form_plano_Contas", the
// payment methods and group register "Form_forma_pagamentos" and the payables and receivables
// "Form_contas_pagar"; the cheque windows "CCHEQUE", "EMITCHEK", "lstcheq" and "listchek"; the
// payroll windows "CFUNC", "PFUNC", "emvales", "LFUNC" and "lancasal"; the older payables
// "CNTPAGAR", "lstcpag" and "contasapg", and the money accounts "FF", "lcontas", "cntsalcn",
// "cntmovcn" and "movim".
void registrarJanelasFinanceiro(App& app, ProcessRunner& processos);

} // namespace kv
