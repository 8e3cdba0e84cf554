#include "music/netease_eapi.h"

#include <gtest/gtest.h>

namespace {

// Computed once outside the program with the platform's recipe and OpenSSL's command line:
//   api=${path/\/eapi\//\/api\/}
//   digest=$(printf '%s' "nobody${api}use${json}md5forencrypt" | md5sum | cut -d' ' -f1)
//   printf '%s' "${api}-36cd479b6b5-${json}-36cd479b6b5-${digest}" |
//     openssl enc -aes-128-ecb -K $(printf e82ckenh8dichen8 | xxd -p) | xxd -p -u
struct EapiVector
{
    const char* path;
    const char* json;
    const char* params;
};

TEST(NeteaseEapi, MatchesTheVectorsComputedWithOpenssl)
{
    const EapiVector vectors[] = {
        {"/eapi/cloudsearch/pc", R"({"s":"abc","type":1,"limit":10,"offset":0,"total":true})",
         "2B5D64177AA6460FBAA3DCB1285E28954BBB4F7556E09B0FB25750F12398BB507F67199BCEC7B2BECCA4F8A1"
         "2FB6E434D92807D989370E89C94D4B4F78F95FCA0EBF383D8F8FCDAE42D2D519CEDCF5D9C1B5F865E0C0F565"
         "830D262C482C2C74AABD984A1B149000E8EEF62F86024DF6E11D19D370CDF4F52A24F1E096EF56888235976F"
         "2A1EAB911DC97E3AFA83A3FA"},
        {"/eapi/cloudsearch/pc", R"({"s":"寻水","type":1,"limit":10,"offset":10,"total":true})",
         "2B5D64177AA6460FBAA3DCB1285E28954BBB4F7556E09B0FB25750F12398BB500AFAFCEC9AA2D6CF5F5F1EDA"
         "E0D14E47FE5241F0B674CE13F2EC26A827E73C902E78D67D9FEBE6EE54AB389B82AE1ABF7537D405D778BF66"
         "1E369C46229A036CF8792D51CA161CDEA22F24F22F8A95A405D218038F24A0E7D801958ECC660DEAF4210D27"
         "511A1465FD365907E9AAC950"},
        {"/eapi/song/enhance/player/url", R"({"ids":"[1]","br":320000})",
         "FA90B329E9614F79E79598F37DC2EDB430F8378D2A2796338F0BFDEAEF824A22975CDA9D96D79E6DC4A59218"
         "CDB8199F434A538B61B69EF0A4549FFFD9EF4B54BCA778EA2BCC67FE5C9B39D1E9929F0127B3C4966CD63D54"
         "1BC6B36300449D7888BF40B426ED016FBF75B187DC94E47B"},
    };
    for (const EapiVector& vector : vectors)
        EXPECT_EQ(eapi_params(vector.path, vector.json), vector.params) << vector.json;
}

} // namespace
