#pragma once

namespace mezalo {

// The people pages: the people list ("/users?page=").
void registerPeoplePages();

}  // namespace mezalo
