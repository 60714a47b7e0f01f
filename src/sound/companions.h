#pragma once
// Sound-internal: which companions fly in the loop slots (sets g::nadrflag and g::qivflag).
namespace g {

void FindCompanions();

}  // namespace g
