/*
 * Keeps one copy of the product block for the whole module; SetProductInfo must run before the
 * getters give anything but empty texts, whose key is a lone backslash.
 */
#include "ProductInfo.h"

namespace {
QLC_PRODUCT_INFO g_productInfo = {};
}

void SetProductInfo(const QLC_PRODUCT_INFO& info) {
    g_productInfo = info;
    // The block's texts end in NUL within their fields.
    g_productInfo.szProductKeyName[sizeof g_productInfo.szProductKeyName - 1] = 0;
    g_productInfo.szProductVersion[sizeof g_productInfo.szProductVersion - 1] = 0;
}

const QLC_PRODUCT_INFO& GetProductInfo() { return g_productInfo; }

CString GetProductKey() {
    CString strKey;
    strKey.Format("%s\\%s", g_productInfo.szProductKeyName, g_productInfo.szProductVersion);
    return strKey;
}
