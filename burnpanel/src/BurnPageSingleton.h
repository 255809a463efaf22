#pragma once
// The process's one burn page.

class CHostBurnPage;

// Clears the page pointer when it is page (the page's Shutdown).
void ForgetBurnPage(CHostBurnPage* page);
