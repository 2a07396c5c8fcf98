// The help text as assistive tools read it. The toolkit gives a tool the
// document's characters, where a picture is one object replacement
// character, which a screen reader skips: the player would hear nothing of
// the pictures. Here each picture with an alternative text is read as
// "図：" and that text, in place; everything else is read as the toolkit
// reads it, and offsets are translated both ways, so the caret, lines and
// selections a tool asks for or sets fall where the document has them.
// Nothing is drawn differently: only what the tools read changes.
#pragma once

class QString;
class QTextDocument;

// Makes assistive tools read every HelpBrowser as above. Once per program;
// it costs nothing while no tool asks.
void InstallHelpTextAccessibility();

// The text a tool reads for `document`, as above (exposed for tests).
QString HelpTextAsRead(const QTextDocument& document);
