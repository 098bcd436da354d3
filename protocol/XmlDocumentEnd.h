#pragma once

#include <expat.h>

#include <cstddef>

// Watches an answer arrive and tells when its XML document is complete: its
// root element closed. An answer sent without a length ends where the server
// ends its stream, and a TLS front end may end the stream but leave the
// connection open, waiting for the client; the document's own end lets the
// call finish then. Gives up (Complete() stays false) on anything it cannot
// vouch for: malformed XML, a DTD, an encoding it cannot read; the call then
// waits for the connection's end or its deadline as before.
class XmlDocumentEnd
{
public:
    XmlDocumentEnd();
    ~XmlDocumentEnd();
    XmlDocumentEnd(const XmlDocumentEnd &) = delete;
    XmlDocumentEnd &operator=(const XmlDocumentEnd &) = delete;

    // The next bytes of the answer; true once the document is complete.
    bool Feed(const char *data, std::size_t size);
    bool Complete() const { return m_complete; }

private:
    static void XMLCALL onStart(void *self, const XML_Char *, const XML_Char **);
    static void XMLCALL onEnd(void *self, const XML_Char *);
    static void XMLCALL onDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int);
    void stop();

    XML_Parser m_parser = nullptr;
    long m_depth = 0;
    bool m_complete = false;
    bool m_gaveUp = false;
};
