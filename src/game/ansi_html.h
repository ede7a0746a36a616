// The ANSI bulletins as HTML: the same colours, the PC's characters as
// Unicode, for the board's web page.
#pragma once

#include <string>
#include <string_view>

namespace knowloft {

// The text of `ansi` (code page 437 with the SGR colour sequences and the
// cursor moves right the bulletins use) as HTML for a <pre>: each run of one
// colour a <span class="fN bM"> (N the foreground 0..15 and M the background
// 0..7 in the PC's numbering, bold making the colour bright; the stylesheet gives the colours),
// a move right as blanks, CR LF as a line break, "<", ">", "&" and quotes
// escaped. Other escape sequences and control bytes are left out.
std::string AnsiToHtml(std::string_view ansi);

// `text` with "<", ">", "&" and quotes escaped for HTML.
std::string HtmlEscaped(std::string_view text);

}  // namespace knowloft
