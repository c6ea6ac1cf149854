/*
 * Builds one HTML document by appending to html_: the constructor writes the head with the
 * embedded style sheet, each builder method appends one element and returns the page for chaining,
 * and finish closes the body and moves the text out. Static helpers return fragments for raw table
 * cells, and all text is escaped through TextRules.
 */
#include "HtmlPage.h"

#include "TextRules.h"

#include <cmath>
#include <cstdio>

namespace backoffice {

namespace {

// The classes up, down, facts and k are emitted by the methods below, so renaming one here means
// changing both places.
const char* const kStyle =
    "body{background:#191B1F;color:#E6E8EB;font-family:'Microsoft YaHei','WenQuanYi Micro Hei',sans-serif;"
    "font-size:14px;margin:0;padding:16px 24px}"
    "h1{font-size:22px;margin:4px 0 12px}h1 small{font-size:14px;color:#8A919C;margin-left:12px}"
    "h2{font-size:16px;color:#F0B90B;border-bottom:1px solid #2A2F36;padding-bottom:4px;margin-top:24px}"
    "table{border-collapse:collapse;width:100%}th,td{padding:4px 8px;border-bottom:1px solid #2A2F36;text-align:right}"
    "th{color:#8A919C;font-weight:normal}td:first-child,th:first-child{text-align:left}"
    ".facts{display:grid;grid-template-columns:repeat(4,auto 1fr);gap:6px 16px}.facts .k{color:#8A919C}"
    ".up{color:#FF3D3D}.down{color:#0FC351}.muted{color:#8A919C}.score{font-size:40px;color:#F0B90B}"
    "a{color:#4DA3FF;text-decoration:none}input,select,button{background:#23272E;color:#E6E8EB;"
    "border:1px solid #3A404A;padding:3px 6px;margin:2px 8px 2px 0}button{cursor:pointer}"
    "form label{color:#8A919C;margin-right:4px}";

}  // namespace

// The title is escaped like all other text before it enters the head.
HtmlPage::HtmlPage(std::string_view title) {
    html_ = "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>";
    html_ += escape(title);
    html_ += "</title><style>";
    html_ += kStyle;
    html_ += "</style></head><body>";
}

HtmlPage& HtmlPage::heading(std::string_view text, std::string_view note) {
    html_ += "<h1>" + escape(text);
    if (!note.empty()) html_ += "<small>" + escape(note) + "</small>";
    html_ += "</h1>";
    return *this;
}

HtmlPage& HtmlPage::section(std::string_view title) {
    html_ += "<h2>" + escape(title) + "</h2>";
    return *this;
}

HtmlPage& HtmlPage::paragraph(std::string_view text, std::string_view cssClass) {
    html_ += cssClass.empty() ? "<p>" : "<p class=\"" + escape(cssClass) + "\">";
    html_ += escape(text) + "</p>";
    return *this;
}

HtmlPage& HtmlPage::facts(const std::vector<std::pair<std::string, std::string>>& items) {
    html_ += "<div class=\"facts\">";
    for (const auto& [key, value] : items) {
        html_ += "<span class=\"k\">" + escape(key) + "</span><span>" + escape(value) + "</span>";
    }
    html_ += "</div>";
    return *this;
}

// With raw set every cell goes in unescaped, plain text included, so such a table must hold only
// markup or text already escaped; headers are escaped either way.
HtmlPage& HtmlPage::table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
                          bool raw) {
    html_ += "<table><tr>";
    for (const auto& h : header) html_ += "<th>" + escape(h) + "</th>";
    html_ += "</tr>";
    for (const auto& row : rows) {
        html_ += "<tr>";
        for (const auto& cell : row) html_ += "<td>" + (raw ? cell : escape(cell)) + "</td>";
        html_ += "</tr>";
    }
    html_ += "</table>";
    return *this;
}

HtmlPage& HtmlPage::raw(std::string_view html) {
    html_ += html;
    return *this;
}

// Moves html_ out, leaving it unspecified, so finish is the last call on a page.
std::string HtmlPage::finish() {
    html_ += "</body></html>";
    return std::move(html_);
}

// Every text in a page passes through this one escaping rule.
std::string HtmlPage::escape(std::string_view text) { return TextRules::htmlEscape(text); }

std::string HtmlPage::signedSpan(double value, const std::string& text) {
    // Zero and NaN get an empty class and so no colour, since NaN compares false both ways.
    const char* cls = value > 0 ? "up" : (value < 0 ? "down" : "");
    return std::string("<span class=\"") + cls + "\">" + escape(text) + "</span>";
}

std::string HtmlPage::link(const std::string& href, std::string_view text) {
    return "<a href=\"" + escape(href) + "\">" + escape(text) + "</a>";
}

std::string HtmlPage::fixed(double value, int decimals) {
    // Non-finite values print as "-" instead of inf or nan; snprintf truncates rather than
    // overflowing the buffer.
    if (!std::isfinite(value)) return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Takes a fraction: 0.0123 with 2 decimals gives "1.23%".
std::string HtmlPage::percent(double fraction, int decimals) {
    if (!std::isfinite(fraction)) return "-";
    return fixed(fraction * 100.0, decimals) + "%";
}

// The unit is chosen by magnitude, so negatives scale too: 250000000 gives "2.50亿", -35000 gives
// "-3.50万", and 9999 gives "9999".
std::string HtmlPage::amount(double value) {
    if (!std::isfinite(value)) return "-";
    double magnitude = std::fabs(value);
    if (magnitude >= 1e8) return fixed(value / 1e8, 2) + "亿";
    if (magnitude >= 1e4) return fixed(value / 1e4, 2) + "万";
    return fixed(value, 0);
}

}  // namespace backoffice
