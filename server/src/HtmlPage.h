#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backoffice {

// Builds the information pages: one dark page style that matches the
// terminal, escaped text everywhere, and number formats of the trade.
class HtmlPage {
public:
    explicit HtmlPage(std::string_view title);

    HtmlPage& heading(std::string_view text, std::string_view note = {});
    HtmlPage& section(std::string_view title);
    HtmlPage& paragraph(std::string_view text, std::string_view cssClass = {});
    // Pairs of label and value laid out in a grid.
    HtmlPage& facts(const std::vector<std::pair<std::string, std::string>>& items);
    // A table; cells are escaped unless raw is set (for cells built with
    // span() or link()).
    HtmlPage& table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
                    bool raw = false);
    // Appends markup as is; callers escape what they put in it.
    HtmlPage& raw(std::string_view html);
    std::string finish();

    static std::string escape(std::string_view text);
    // A coloured number: red above zero, green below, as quotes are shown.
    static std::string signedSpan(double value, const std::string& text);
    static std::string link(const std::string& href, std::string_view text);

    static std::string fixed(double value, int decimals);
    static std::string percent(double fraction, int decimals = 2);
    // Shares or yuan with 万 and 亿 units.
    static std::string amount(double value);

private:
    std::string html_;
};

}  // namespace backoffice
