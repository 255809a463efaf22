// What a disc plays first.

#include "kntDiscModel/CFirstPlayTitle.h"

// Takes ownership of the title a disc plays first and derives the sub-kind from it on each call.
CFirstPlayTitle::CFirstPlayTitle(std::unique_ptr<CGenericTitle> pActive)
    : CGenericTitle(TITLE_KIND_FIRST_PLAY), m_pActive(std::move(pActive)) {}

int CFirstPlayTitle::GetSubKind() const {
    if (!m_pActive) return FIRST_PLAY_SUBKIND_NONE;
    return IsVideoTitleKind(m_pActive->GetKind()) ? FIRST_PLAY_SUBKIND_VIDEO : FIRST_PLAY_SUBKIND_PICTURES;
}
