#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace kv {

// The run state every window reads: set by start-up and by the shared routines, it lives for
// the whole run and keeps each value until something sets it again. The members carry the
// names the program's routines use; numbered lists are 1-based through their accessors.
struct RunState {
    // Identity and rights, from the command line and ACESSO.
    QString codigo_operador;
    int id_operador = 0;
    QString nome_operador;
    QString perfil_operador;
    QString direitos_operador_1;
    QString direitos_operador_2;
    int nivel_operador = 0;                     // set by each main window when it loads
    int acesso_estoque = 0;                     // ACESSO.ESTOQUE of the operator's row
    int acesso_financeiro = 0;                  // ACESSO.FINANCEIRO of the operator's row
    std::array<QString, 11> programa_permitido; // PROGRAMA1 .. PROGRAMA11
    std::array<QString, 11> programa_alterar;   // ALTERAR1 .. ALTERAR11
    bool abrir_financeiro = false;              // the command line ended in "F"

    // Rights digit n (1 to 8) of the operator code, the text after its first ">"; blank when
    // absent.
    QChar direito(int n) const;
    // Whether the operator may change stock: not a level-0 operator, nor profile "13".
    bool podeAlterarEstoque() const {
        return nivel_operador != 0 && perfil_operador != QLatin1String("13");
    }
    QString programaAlterar(int i) const { return programa_alterar.at(i - 1); }

    // Environment.
    QStringList unidades_validas;
    QString nome_maquina;
    QString impressora_padrao;
    QString caminho_app;
    QString ano_2digitos;
    QString data_hoje; // "DD/MM/YYYY"
    QString base_mercado;
    int tamanho_max_codigo = 20;
    QString setup_linha84;
    QStringList nomes_meses;
    QStringList dias_mes;
    QStringList nomes_dias_semana;

    // Configuration array: item n is the first column of row n of CONFIGURACAO.
    QStringList itens_configuracao;
    // Item n, or an empty text when the table has no row n.
    QString item(int n) const {
        return n >= 1 && n <= itens_configuracao.size() ? itens_configuracao.at(n - 1) : QString();
    }
    // Item n upper-cased is "S".
    bool itemSim(int n) const { return item(n).toUpper() == QLatin1String("S"); }

    // Inputs and outputs of the shared routines.
    QString texto_auditoria;
    QString data_digitada;
    QString data_convertida;
    QString texto_sem_acento;
    QString codigo_produto_atual;
    int resposta_sim_nao = 0;
    // The day this copy, which runs no daily job, last had its date confirmed: it asks once a
    // day and leaves the day to be recorded by the copy that runs the jobs.
    QDate dia_confirmado_sem_passe;
    QString padr_rotina;
    int padr_modo = 0;
    QString padr_valor;

    // Hand-over between windows.
    QString form_chamador;
    QString codigo_para_ficha;
    QString codigo_grade_fixo;
    int modo_abertura = 0;
    int retornar_apos_gravar = 0;
    int retorno_cadastro = 0;
    int modo_pesquisa = 0;
    int modo_grupos = 0;
    int modo_novo_produto = 0;
    int modo_fornecedores = 0;
    int modo_fornecedor_nota = 0;
    int modo_contas_pagar = 0;
    int modo_listagem_financeiro = 0;
    QString nota_para_contas_pagar;
    // The account picker: 1 while the account listing serves as the picker; the code of the
    // account chosen there.
    int primeiro_foco = 0;
    QString codigo_conta_escolhida;
    QString cadastro_pelo_menu;
    int cadastro_pelo_produto = 0;
    QString descricao_pesquisa;
    QString origem_pesquisa;
    QString codigo_novo_produto;
    QString cnpj_fornecedor_nota;
    QString numero_nota;
    QString serie_nota;
    QString nome_fornecedor_nota;
    int coluna_ordenacao = 0;
    // The quotation model the quotation windows work on, read when each of them loads.
    QString cotacao_atual;
    // The NCM list of the product record and of the new-product register: 0 until loaded.
    int flag_ncm = 0;

    // Progress window and printing.
    double passo_progresso = 0; // twips the bar of `aguarde` grows per processed row
    int linha_inicial_impressao = 0;
    int linha_final_impressao = 0;
    QString raiz_instalacao; // installation drive root, prefix of the matrix batch file's source
};

} // namespace kv
