#pragma once
// The product the plug-in belongs to: the information block q32Cfg fills
// from the plug-in's version block when it starts, and the product key
// made of its key name and version ("name\version"), under which the
// plug-in keeps its settings.

#include <afx/Afx.h>
#include <q32Cfg.h>

void SetProductInfo(const QLC_PRODUCT_INFO& info);
const QLC_PRODUCT_INFO& GetProductInfo();
CString GetProductKey();
