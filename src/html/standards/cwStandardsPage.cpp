#include "cwStandardsPage.h"

#include "cwPageWriter.h"
#include "dwWebPage.h"

QString WriteStandardsDocument(TXMLWebPage &page, bool exportMode)
{
    Q_UNUSED(page);
    Q_UNUSED(exportMode);
    return QStringLiteral(
        "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta "
        "charset=\"utf-8\">\r\n<title>x</title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>");
}
