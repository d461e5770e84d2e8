#pragma once

// The fixed parts every document of the envelope prints around its text, as model texts of the
// same kind ("**" bold, "{NAME}" a field); the documents' own texts and the fields are listed
// beside them (declaration_texts.cpp, through declarations.h).
#include <string_view>

#include "document/declarations.h"

namespace pregao {

extern const std::string_view kAddressee;
extern const std::string_view kCompanyBlock;
extern const std::string_view kPlaceAndDate;
extern const std::string_view kSignature;

}  // namespace pregao
