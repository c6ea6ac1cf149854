// A small C++ helper that writes formula programs as formulas: expressions
// record their postfix ops, statements push them into a fresh context
// through the public C calls only.
//
//   using namespace voridedeze::fml;
//   voridedeze::ProgramBuilder b(vm);
//   const Expr DIF = var("DIF"), DEA = var("DEA");
//   b.out(0, colour(0xff0000) | dotted());            // unnamed zero line
//   b.out("DIF", EMA(C, var("SHORT")) - EMA(C, var("LONG")));
//   b.out("DEA", EMA(DIF, var("MID")));
//   b.out("MACD", (DIF - DEA) * 2, colorstick());
//   FmlContext *ctx = b.take();
//
// Statements: let(NAME, e) is "NAME := e", out(NAME, e) is "NAME : e",
// out(e) an unnamed output, exec(e) a statement whose result is dropped
// (OPRENAME). An output without a colour of its own takes the next of the
// seven default colours; the cursor restarts with every builder, so the
// n-th uncoloured output of a program always gets the n-th colour.
// && and || build AND and OR; both operands are always evaluated.
#ifndef VORIDEDEZE_BUILDER_HPP
#define VORIDEDEZE_BUILDER_HPP

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "voridedeze.h"

namespace voridedeze {

// The default output colours (0x00BBGGRR) in the order they are taken.
constexpr uint32_t kDefaultColours[7] = {0xFFFFFF, 0x2480D9, 0xAD5BB5, 0x24B61D, 0xFC981A, 0x4EADB6, 0xE6D8AD};

class Expr {
public:
    struct Op {
        int code;
        float number;
        std::string text;
    };

    Expr(float v) : ops_{{FML_OP_PUSH_NUMBER, v, std::string()}} {}
    Expr(double v) : Expr(static_cast<float>(v)) {}
    Expr(int v) : Expr(static_cast<float>(v)) {}

    // A variable, parameter or data series by name.
    static Expr name(const char *n) { return Expr(Op{FML_OP_PUSH_NAME, 0.0f, n}); }
    // A text literal.
    static Expr text(const char *t) { return Expr(Op{FML_OP_PUSH_TEXT, 0.0f, t}); }
    // A function or operator applied to args; outputType is the output type
    // a statement made of this call declares (FmlOutputType).
    static Expr call(const char *function, std::initializer_list<Expr> args, int outputType = FML_OUT_PLAIN)
    {
        Expr e;
        for (const Expr &a : args)
            e.ops_.insert(e.ops_.end(), a.ops_.begin(), a.ops_.end());
        e.ops_.push_back(Op{FML_OP_CALL, 0.0f, function});
        e.outputType_ = outputType;
        return e;
    }

    const std::vector<Op> &ops() const { return ops_; }
    int outputType() const { return outputType_; }

private:
    Expr() = default;
    explicit Expr(Op op) : ops_{std::move(op)} {}

    std::vector<Op> ops_;
    int outputType_ = FML_OUT_PLAIN;
};

// Operators (found through the operands' namespace, no using needed).
inline Expr operator+(const Expr &a, const Expr &b) { return Expr::call("+", {a, b}); }
inline Expr operator-(const Expr &a, const Expr &b) { return Expr::call("-", {a, b}); }
inline Expr operator*(const Expr &a, const Expr &b) { return Expr::call("*", {a, b}); }
inline Expr operator/(const Expr &a, const Expr &b) { return Expr::call("/", {a, b}); }
inline Expr operator-(const Expr &a) { return Expr::call("-", {Expr(0), a}); }
inline Expr operator>(const Expr &a, const Expr &b) { return Expr::call(">", {a, b}); }
inline Expr operator<(const Expr &a, const Expr &b) { return Expr::call("<", {a, b}); }
inline Expr operator>=(const Expr &a, const Expr &b) { return Expr::call(">=", {a, b}); }
inline Expr operator<=(const Expr &a, const Expr &b) { return Expr::call("<=", {a, b}); }
inline Expr operator==(const Expr &a, const Expr &b) { return Expr::call("=", {a, b}); }
inline Expr operator!=(const Expr &a, const Expr &b) { return Expr::call("<>", {a, b}); }
inline Expr operator&&(const Expr &a, const Expr &b) { return Expr::call("AND", {a, b}); }
inline Expr operator||(const Expr &a, const Expr &b) { return Expr::call("OR", {a, b}); }
inline Expr operator!(const Expr &a) { return Expr::call("NOT", {a}); }

// How an output looks; combine with |, the right-hand side winning.
struct Look {
    uint32_t color = 0;
    float thickness = 1.0f;
    int32_t style = FML_STYLE_PLAIN;
    bool hasColor = false, hasThickness = false, hasStyle = false;
};

inline Look operator|(Look a, const Look &b)
{
    if (b.hasColor) {
        a.color = b.color;
        a.hasColor = true;
    }
    if (b.hasThickness) {
        a.thickness = b.thickness;
        a.hasThickness = true;
    }
    if (b.hasStyle) {
        a.style = b.style;
        a.hasStyle = true;
    }
    return a;
}

inline Look colour(uint32_t bgr)
{
    Look l;
    l.color = bgr;
    l.hasColor = true;
    return l;
}
inline Look thickness(float width)
{
    Look l;
    l.thickness = width;
    l.hasThickness = true;
    return l;
}
inline Look style(int32_t s)
{
    Look l;
    l.style = s;
    l.hasStyle = true;
    return l;
}
inline Look nodraw() { return style(FML_STYLE_NODRAW); }
inline Look dotted() { return style(FML_STYLE_DOTTED); }
inline Look colorstick() { return style(FML_STYLE_COLORSTICK); }
inline Look stick() { return style(FML_STYLE_STICK); }
inline Look volstick() { return style(FML_STYLE_VOLSTICK); }
inline Look linestick() { return style(FML_STYLE_LINESTICK); }
inline Look crossdot() { return style(FML_STYLE_CROSSDOT); }
inline Look circledot() { return style(FML_STYLE_CIRCLEDOT); }
inline Look pointdot() { return style(FML_STYLE_POINTDOT); }

class ProgramBuilder {
public:
    explicit ProgramBuilder(FmlVm *vm) : ctx_(fml_ctx_create(vm)), ok_(ctx_ != nullptr) {}
    ~ProgramBuilder()
    {
        if (ctx_ != nullptr)
            fml_ctx_release(ctx_);
    }
    ProgramBuilder(const ProgramBuilder &) = delete;
    ProgramBuilder &operator=(const ProgramBuilder &) = delete;

    // NAME := e
    void let(const char *name, const Expr &e)
    {
        emit(e);
        pushText(FML_OP_STORE, name);
        end();
    }
    // NAME : e, in the look given (default colour when it names none).
    void out(const char *name, const Expr &e, Look look = Look()) { output(name, e, look); }
    // An unnamed output.
    void out(const Expr &e, Look look = Look()) { output("", e, look); }
    // A statement whose result is dropped.
    void exec(const Expr &e)
    {
        emit(e);
        pushText(FML_OP_STORE, "");
        end();
    }

    // False when the engine refused an op (or the context was not created).
    bool ok() const { return ok_; }
    FmlContext *context() const { return ctx_; }
    // Hands the context over; the builder keeps nothing.
    FmlContext *take()
    {
        FmlContext *c = ctx_;
        ctx_ = nullptr;
        return c;
    }

private:
    void push(int code, const FmlOpArg &arg)
    {
        if (ctx_ == nullptr || fml_ctx_op_code_push(ctx_, code, &arg) == 0)
            ok_ = false;
    }
    void pushText(int code, const char *text)
    {
        FmlOpArg arg{};
        arg.value.text = text;
        push(code, arg);
    }
    void end()
    {
        FmlOpArg arg{};
        push(FML_OP_END, arg);
    }
    void emit(const Expr &e)
    {
        for (const Expr::Op &op : e.ops()) {
            if (op.code == FML_OP_PUSH_NUMBER) {
                FmlOpArg arg{};
                arg.value.number = op.number;
                push(op.code, arg);
            } else {
                pushText(op.code, op.text.c_str());
            }
        }
    }
    void output(const char *name, const Expr &e, const Look &look)
    {
        emit(e);
        pushText(FML_OP_STORE, name);
        FmlAttributes attributes{look.color, look.thickness, look.style};
        if (!look.hasColor || attributes.color == 0)
            attributes.color = kDefaultColours[nextColour_++ % 7];
        FmlOpArg arg{};
        arg.value.type = e.outputType();
        arg.name = name;
        arg.attributes = &attributes;
        push(FML_OP_OUTPUT, arg);
        end();
    }

    FmlContext *ctx_;
    bool ok_;
    unsigned nextColour_ = 0;
};

// Formula vocabulary: operators, data names and the function library.
namespace fml {

using voridedeze::Expr;

inline Expr var(const char *name) { return Expr::name(name); }
inline Expr text(const char *t) { return Expr::text(t); }

// Data names the chart provides through the miss callback.
inline const Expr C = var("C"), H = var("H"), L = var("L"), O = var("O"), V = var("V");
inline const Expr AMO = var("AMO"), AMT = var("AMT"), DATE = var("DATE"), CODE = var("CODE");
inline const Expr TIMESTAMP = var("TIMESTAMP"), ZSTJJ = var("ZSTJJ"), DRAWNULL = var("DRAWNULL");
inline const Expr ISLASTBAR = var("ISLASTBAR"), BARSTATUS = var("BARSTATUS"), CURRBARSCOUNT = var("CURRBARSCOUNT");
inline const Expr PERIOD = var("PERIOD"), TOTALFZNUM = var("TOTALFZNUM"), FROMOPEN = var("FROMOPEN");

#define VORIDEDEZE_FN1(F) \
    inline Expr F(const Expr &a) { return Expr::call(#F, {a}); }
#define VORIDEDEZE_FN2(F) \
    inline Expr F(const Expr &a, const Expr &b) { return Expr::call(#F, {a, b}); }
#define VORIDEDEZE_FN3(F) \
    inline Expr F(const Expr &a, const Expr &b, const Expr &c) { return Expr::call(#F, {a, b, c}); }

VORIDEDEZE_FN2(MA) VORIDEDEZE_FN2(EMA) VORIDEDEZE_FN2(EXPMA) VORIDEDEZE_FN3(SMA) VORIDEDEZE_FN2(DMA)
VORIDEDEZE_FN2(WMA) VORIDEDEZE_FN2(EXPMEMA)
VORIDEDEZE_FN2(STD) VORIDEDEZE_FN2(STDP) VORIDEDEZE_FN2(VAR) VORIDEDEZE_FN2(VARP) VORIDEDEZE_FN2(AVEDEV)
VORIDEDEZE_FN2(REF) VORIDEDEZE_FN2(HHV) VORIDEDEZE_FN2(LLV) VORIDEDEZE_FN2(HHVBARS) VORIDEDEZE_FN2(LLVBARS)
VORIDEDEZE_FN2(SUM) VORIDEDEZE_FN2(COUNT) VORIDEDEZE_FN2(EVERY) VORIDEDEZE_FN2(EXIST) VORIDEDEZE_FN2(SUMBARS)
VORIDEDEZE_FN2(SLOPE) VORIDEDEZE_FN2(FORCAST) VORIDEDEZE_FN3(LAST)
VORIDEDEZE_FN2(MAX) VORIDEDEZE_FN2(MIN) VORIDEDEZE_FN2(MOD) VORIDEDEZE_FN2(POW)
VORIDEDEZE_FN1(ABS) VORIDEDEZE_FN1(NOT) VORIDEDEZE_FN1(SQRT) VORIDEDEZE_FN1(LN) VORIDEDEZE_FN1(LOG)
VORIDEDEZE_FN1(EXP) VORIDEDEZE_FN1(SIGN) VORIDEDEZE_FN1(ROUND) VORIDEDEZE_FN1(CEILING) VORIDEDEZE_FN1(FLOOR)
VORIDEDEZE_FN1(INTPART) VORIDEDEZE_FN1(REVERSE) VORIDEDEZE_FN1(SIN) VORIDEDEZE_FN1(COS) VORIDEDEZE_FN1(TAN)
VORIDEDEZE_FN1(ASIN) VORIDEDEZE_FN1(ACOS) VORIDEDEZE_FN1(ATAN) VORIDEDEZE_FN1(CONST)
VORIDEDEZE_FN3(IF) VORIDEDEZE_FN3(BETWEEN) VORIDEDEZE_FN3(RANGE) VORIDEDEZE_FN3(RGB)
VORIDEDEZE_FN2(CROSS) VORIDEDEZE_FN3(LONGCROSS) VORIDEDEZE_FN2(FILTER) VORIDEDEZE_FN2(FILTERX)
VORIDEDEZE_FN2(BACKSET) VORIDEDEZE_FN1(BARSCOUNT) VORIDEDEZE_FN1(BARSSINCE) VORIDEDEZE_FN1(BARSLAST)
VORIDEDEZE_FN2(BARSSINCEN) VORIDEDEZE_FN2(VALUEWHEN) VORIDEDEZE_FN2(ZIG)
VORIDEDEZE_FN2(CON2STR) VORIDEDEZE_FN2(STRCAT) VORIDEDEZE_FN2(STRCMP) VORIDEDEZE_FN3(OPRENAME)

#undef VORIDEDEZE_FN1
#undef VORIDEDEZE_FN2
#undef VORIDEDEZE_FN3

// Host function of the chart: DYNAINFO(n).
inline Expr DYNAINFO(const Expr &n) { return Expr::call("DYNAINFO", {n}); }
// Plug-in functions: function n of the plug-in in slot 1, 2 or 3.
inline Expr EXTDLL1(const Expr &n, const Expr &a, const Expr &b, const Expr &c) { return Expr::call("EXTDLL1", {n, a, b, c}); }
inline Expr EXTDLL2(const Expr &n, const Expr &a, const Expr &b, const Expr &c) { return Expr::call("EXTDLL2", {n, a, b, c}); }
inline Expr EXTDLL3(const Expr &n, const Expr &a, const Expr &b, const Expr &c) { return Expr::call("EXTDLL3", {n, a, b, c}); }

// Drawing functions; a statement made of one declares its output type.
inline Expr DRAWKLINE(const Expr &h, const Expr &o, const Expr &l, const Expr &c)
{
    return Expr::call("DRAWKLINE", {h, o, l, c}, FML_OUT_DRAWKLINE);
}
inline Expr STICKLINE(const Expr &cond, const Expr &p1, const Expr &p2, const Expr &width, const Expr &empty)
{
    return Expr::call("STICKLINE", {cond, p1, p2, width, empty}, FML_OUT_STICKLINE);
}
inline Expr DRAWNUMBER(const Expr &cond, const Expr &price, const Expr &number)
{
    return Expr::call("DRAWNUMBER", {cond, price, number}, FML_OUT_DRAWNUMBER);
}
inline Expr DRAWTEXT(const Expr &cond, const Expr &price, const Expr &txt)
{
    return Expr::call("DRAWTEXT", {cond, price, txt}, FML_OUT_DRAWTEXT);
}
inline Expr DRAWICON(const Expr &cond, const Expr &price, const Expr &icon)
{
    return Expr::call("DRAWICON", {cond, price, icon}, FML_OUT_DRAWICON);
}
inline Expr DRAWTEXT_FIX(const Expr &cond, const Expr &x, const Expr &y, const Expr &align, const Expr &txt)
{
    return Expr::call("DRAWTEXT_FIX", {cond, x, y, align, txt}, FML_OUT_DRAWTEXT_FIX);
}
inline Expr DRAWBAND(const Expr &v1, const Expr &colour1, const Expr &v2, const Expr &colour2)
{
    return Expr::call("DRAWBAND", {v1, colour1, v2, colour2}, FML_OUT_DRAWBAND);
}
inline Expr DRAWRECT(const Expr &cond, const Expr &span, const Expr &p1, const Expr &p2, const Expr &empty)
{
    return Expr::call("DRAWRECT", {cond, span, p1, p2, empty}, FML_OUT_DRAWRECT);
}
inline Expr DRAWLINE(const Expr &cond1, const Expr &p1, const Expr &cond2, const Expr &p2, const Expr &expand)
{
    return Expr::call("DRAWLINE", {cond1, p1, cond2, p2, expand}, FML_OUT_DRAWLINE);
}
inline Expr POLYLINE(const Expr &cond, const Expr &price) { return Expr::call("POLYLINE", {cond, price}, FML_OUT_DRAWLINE); }

}  // namespace fml
}  // namespace voridedeze

#endif  // VORIDEDEZE_BUILDER_HPP
