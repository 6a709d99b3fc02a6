/*
 * Builds names for a made-up shop catalogue: products, brands, suppliers and customers, each
 * worked out from an index with no random source or stored state, so the same arguments give the
 * same text on every run. The tables hold the words, and the functions turn an index into table
 * positions by division and remainder. productName is the centre: it splits one number into
 * category, brand, adjective, item and size, then joins the words through brandName and sizeText.
 * Since positions carry the meaning, reordering or resizing a table changes the names that
 * existing indexes yield.
 */
#include "shop_catalogue.h"

#include <QStringList>

// Each row needs four items, because productName picks one with a remainder of 4. The unit string
// selects the pack sizes in sizeText, so a unit it doesn't list would get the "Single" to "Pack of
// 12" wording. A row's position is the category number returned in ProductName.
const Category kCategories[] = {
    {"Rice & Grains",
     "1006",
     5,
     "kg",
     false,
     {"Basmati Rice", "Sona Masoori Rice", "Matta Rice", "Broken Wheat"}},
    {"Atta & Flours", "1101", 5, "kg", false, {"Wheat Atta", "Maida", "Besan", "Ragi Flour"}},
    {"Pulses & Dals", "0713", 5, "kg", false, {"Toor Dal", "Moong Dal", "Chana Dal", "Urad Dal"}},
    {"Whole Spices", "0904", 5, "g", false, {"Black Pepper", "Cardamom", "Cloves", "Cumin Seeds"}},
    {"Spice Powders",
     "0910",
     5,
     "g",
     false,
     {"Turmeric Powder", "Chilli Powder", "Coriander Powder", "Garam Masala"}},
    {"Edible Oils",
     "1512",
     5,
     "ltr",
     false,
     {"Sunflower Oil", "Coconut Oil", "Groundnut Oil", "Gingelly Oil"}},
    {"Ghee & Butter",
     "0405",
     12,
     "g",
     false,
     {"Cow Ghee", "Table Butter", "Buffalo Ghee", "Cooking Butter"}},
    {"Sugar & Jaggery",
     "1701",
     5,
     "kg",
     false,
     {"Sugar", "Jaggery", "Brown Sugar", "Palm Jaggery"}},
    {"Salt", "2501", 0, "kg", false, {"Iodised Salt", "Rock Salt", "Crystal Salt", "Black Salt"}},
    {"Tea", "0902", 5, "g", false, {"Tea Dust", "Green Tea", "Masala Tea", "Leaf Tea"}},
    {"Coffee",
     "0901",
     5,
     "g",
     false,
     {"Filter Coffee", "Instant Coffee", "Coffee Chicory Blend", "Coffee Beans"}},
    {"Biscuits & Cookies",
     "1905",
     18,
     "pkt",
     false,
     {"Cream Biscuits", "Marie Biscuits", "Butter Cookies", "Salted Crackers"}},
    {"Namkeen & Snacks",
     "2106",
     12,
     "pkt",
     false,
     {"Kerala Mixture", "Banana Chips", "Murukku", "Potato Chips"}},
    {"Chocolates & Sweets",
     "1806",
     18,
     "pcs",
     false,
     {"Chocolate Bar", "Toffee", "Milk Peda", "Besan Laddu"}},
    {"Noodles & Pasta",
     "1902",
     12,
     "pkt",
     false,
     {"Instant Noodles", "Vermicelli", "Penne Pasta", "Macaroni"}},
    {"Breakfast Cereals",
     "1904",
     18,
     "pkt",
     false,
     {"Corn Flakes", "Rolled Oats", "Muesli", "Poha"}},
    {"Dairy", "0401", 0, "ltr", false, {"Toned Milk", "Curd", "Paneer", "Buttermilk"}},
    {"Bakery", "1905", 5, "pcs", false, {"Sandwich Bread", "Milk Bun", "Rusk", "Plum Cake"}},
    {"Soft Drinks", "2202", 28, "ml", false, {"Cola", "Lemon Soda", "Orange Drink", "Mango Drink"}},
    {"Juices",
     "2009",
     12,
     "ml",
     false,
     {"Orange Juice", "Apple Juice", "Mixed Fruit Juice", "Guava Juice"}},
    {"Packaged Water",
     "2201",
     18,
     "ltr",
     false,
     {"Mineral Water", "Drinking Water", "Soda Water", "Sparkling Water"}},
    {"Pickles & Sauces",
     "2001",
     12,
     "g",
     false,
     {"Mango Pickle", "Lime Pickle", "Tomato Ketchup", "Chilli Sauce"}},
    {"Jams & Spreads",
     "2007",
     12,
     "g",
     false,
     {"Mixed Fruit Jam", "Peanut Butter", "Honey", "Chocolate Spread"}},
    {"Dry Fruits & Nuts", "0802", 5, "g", false, {"Cashew", "Almonds", "Raisins", "Dates"}},
    {"Frozen Foods",
     "2106",
     12,
     "pkt",
     false,
     {"Frozen Peas", "Malabar Parotta", "Chapati", "Sweet Corn"}},
    {"Ready to Cook",
     "2106",
     12,
     "pkt",
     false,
     {"Idli Batter", "Dosa Batter", "Gulab Jamun Mix", "Payasam Mix"}},
    {"Bath Soaps",
     "3401",
     18,
     "pcs",
     false,
     {"Bath Soap", "Herbal Soap", "Glycerin Soap", "Sandal Soap"}},
    {"Hair Care", "3305", 18, "ml", false, {"Shampoo", "Hair Oil", "Conditioner", "Hair Gel"}},
    {"Oral Care",
     "3306",
     18,
     "g",
     false,
     {"Toothpaste", "Toothbrush", "Mouthwash", "Tooth Powder"}},
    {"Skin Care",
     "3304",
     18,
     "ml",
     false,
     {"Face Cream", "Body Lotion", "Face Wash", "Talcum Powder"}},
    {"Detergents",
     "3402",
     18,
     "kg",
     false,
     {"Detergent Powder", "Detergent Bar", "Liquid Detergent", "Fabric Softener"}},
    {"Dishwash",
     "3402",
     18,
     "pcs",
     false,
     {"Dishwash Bar", "Dishwash Liquid", "Scrub Pad", "Steel Wool"}},
    {"Household Cleaners",
     "3808",
     18,
     "ltr",
     false,
     {"Floor Cleaner", "Toilet Cleaner", "Phenyl", "Glass Cleaner"}},
    {"Pooja Needs",
     "3307",
     5,
     "pkt",
     false,
     {"Agarbatti", "Camphor", "Dhoop Sticks", "Cotton Wicks"}},
    {"Paper Products",
     "4818",
     12,
     "pkt",
     false,
     {"Tissue Paper", "Kitchen Towel", "Paper Napkins", "Toilet Roll"}},
    {"Stationery", "4820", 12, "pcs", false, {"Notebook", "Ball Pen", "Pencil", "Geometry Box"}},
    {"Batteries & Lights",
     "8506",
     18,
     "pcs",
     false,
     {"AA Battery", "LED Bulb", "Torch", "Tube Light"}},
    {"Plastic Ware",
     "3924",
     18,
     "pcs",
     false,
     {"Water Bottle", "Lunch Box", "Storage Container", "Bucket"}},
    {"Kitchen Utensils",
     "7323",
     12,
     "pcs",
     false,
     {"Steel Tumbler", "Kadai", "Pressure Cooker", "Dosa Tawa"}},
    {"Baby Care",
     "9619",
     12,
     "pcs",
     false,
     {"Baby Diapers", "Baby Soap", "Baby Powder", "Baby Oil"}},
    {"Feminine Hygiene",
     "9619",
     0,
     "pkt",
     false,
     {"Sanitary Pads", "Panty Liners", "Menstrual Cup", "Intimate Wash"}},
    {"Health & OTC",
     "3004",
     12,
     "pcs",
     false,
     {"Pain Balm", "Antiseptic Liquid", "Bandage Roll", "Cough Syrup"}},
    {"Pet Food", "2309", 18, "kg", false, {"Dog Food", "Cat Food", "Bird Seed", "Fish Food"}},
    {"Vegetables", "0701", 0, "kg", false, {"Onion", "Potato", "Tomato", "Carrot"}},
    {"Fruits", "0803", 0, "kg", false, {"Banana", "Apple", "Orange", "Grapes"}},
    {"Eggs & Meat",
     "0407",
     0,
     "pcs",
     false,
     {"Country Eggs", "Broiler Chicken", "Mutton", "Quail Eggs"}},
    {"Fish", "0302", 0, "kg", false, {"Sardine", "Mackerel", "Prawns", "Seer Fish"}},
    {"Mouth Fresheners",
     "2106",
     18,
     "pkt",
     false,
     {"Mukhwas", "Fennel Mix", "Elaichi Mix", "Meetha Paan Mix"}},
    {"Ice Creams",
     "2105",
     18,
     "pcs",
     false,
     {"Ice Cream Cup", "Kulfi", "Ice Cream Cone", "Family Pack Ice Cream"}},
    {"Services",
     "9985",
     18,
     "pcs",
     true,
     {"Gift Wrapping", "Home Delivery", "Carry Bag", "Cake Decoration"}},
};
// Taken from the table, now 50 rows. productName uses it as a divisor, so adding a row changes the
// category, and with it the name, behind most indexes, not just the new ones.
const int kCategoryCount = sizeof(kCategories) / sizeof(kCategories[0]);

const City kCities[] = {
    {"Kochi", 32},   {"Thrissur", 32},   {"Kozhikode", 32}, {"Thiruvananthapuram", 32},
    {"Chennai", 33}, {"Coimbatore", 33}, {"Madurai", 33},   {"Bengaluru", 29},
    {"Mysuru", 29},  {"Mangaluru", 29},  {"Hyderabad", 36}, {"Mumbai", 27},
    {"Pune", 27},    {"Ahmedabad", 24},  {"Delhi", 7},      {"Kolkata", 19},
};
const int kCityCount = sizeof(kCities) / sizeof(kCities[0]);

namespace {

// Shared by brandName and supplierName, so a supplier can carry the same first word as a brand.
// Adding or removing a word shifts the wrap point for both.
const char* const kBrandWords[] = {
    "Sunrise",  "Greenfield", "Kaveri",   "Himgiri",      "Annapurna",  "Swastik",     "Ganga",
    "Nila",     "Sahyadri",   "Malabar",  "Deccan",       "Vindhya",    "Konkan",      "Tulsi",
    "Lotus",    "Peacock",    "Elephant", "Parrot",       "Mango Tree", "Silver Leaf", "Neelgiri",
    "Periyar",  "Kayal",      "Chembaka", "Vanilla Hill", "Sagar",      "Aravalli",    "Narmada",
    "Godavari", "Tapti",      "Kalinga",  "Hampi",        "Ooty",       "Munnar",      "Kovalam",
    "Idukki",   "Wayanad",    "Palghat",  "Kuttanad",     "Alleppey",   "Kannur",      "Kollam",
    "Saffron",
};
constexpr int kBrandWordCount = sizeof(kBrandWords) / sizeof(kBrandWords[0]);

const char* const kBrandSuffixes[] = {"Foods", "Naturals", "Home", "Fresh", "Select", "Gold"};

const char* const kAdjectives[] = {
    "Premium", "Classic", "Royal",  "Select",  "Fresh",   "Organic",  "Special",
    "Daily",   "Value",   "Family", "Pure",    "Natural", "Super",    "Extra",
    "Lite",    "Rich",    "Home",   "Regular", "Deluxe",  "Everyday",
};
constexpr int kAdjectiveCount = sizeof(kAdjectives) / sizeof(kAdjectives[0]);
// Must equal the length of the shortest array in sizeText. productName yields sizes from 0 to 4 on
// the strength of it, and the arrays are indexed without a check.
constexpr int kSizeCount = 5;

// Expects size from 0 to kSizeCount - 1. For example, "ltr" with size 2 gives "2 ltr", while "pkt"
// with size 2 gives "Medium Pack". The returned pointer refers to a string literal, so it stays
// valid and the caller must not free it.
const char* sizeText(const char* uom, int size) {
    static const char* const kg[] = {"500 g", "1 kg", "2 kg", "5 kg", "10 kg"};
    static const char* const g[] = {"50 g", "100 g", "200 g", "250 g", "500 g"};
    static const char* const ltr[] = {"500 ml", "1 ltr", "2 ltr", "5 ltr", "15 ltr"};
    static const char* const ml[] = {"200 ml", "250 ml", "500 ml", "750 ml", "1.25 ltr"};
    static const char* const pkt[] = {"Mini Pack", "Small Pack", "Medium Pack", "Family Pack",
                                      "Jumbo Pack"};
    static const char* const pcs[] = {"Single", "Pack of 2", "Pack of 3", "Pack of 6",
                                      "Pack of 12"};
    // Wrapping the unit in a QByteArray makes the == tests below compare characters; on bare const
    // char pointers they would compare addresses.
    const QByteArray unit(uom);
    // The last branch has no test of its own: "pcs" and any unit not named above it both end
    // there.
    const char* const* sizes = unit == "kg"    ? kg
                               : unit == "g"   ? g
                               : unit == "ltr" ? ltr
                               : unit == "ml"  ? ml
                               : unit == "pkt" ? pkt
                                               : pcs;
    return sizes[size];
}

const char* const kFirstNames[] = {
    "Anil",   "Sunita", "Ravi",   "Lakshmi",   "Mohammed", "Fatima", "Joseph", "Mary",
    "Suresh", "Priya",  "Arjun",  "Deepa",     "Rahul",    "Anjali", "Vijay",  "Meera",
    "Abdul",  "Ayesha", "Thomas", "Elizabeth", "Ganesh",   "Kavya",  "Manoj",  "Divya",
};
const char* const kLastNames[] = {
    "Nair",  "Menon",  "Pillai", "Kurian", "Iyer",   "Reddy",  "Sharma", "Varghese",
    "Khan",  "Thomas", "Rao",    "Gupta",  "Patel",  "Das",    "Joseph", "Krishnan",
    "Singh", "Mathew", "Bose",   "Kumar",  "George", "Shetty",
};
const char* const kTradeWords[] = {"Traders", "Stores",      "Caterers", "Bakery",
                                   "Hotel",   "Enterprises", "Mart",     "Tea Stall"};

// Takes the array by reference, so its length is part of the deduced type. Passing a plain pointer
// fails to compile instead of giving a wrong count.
template <typename T, int N> constexpr int countOf(T (&)[N]) {
    return N;
}

} // namespace

// Both arguments count from 0. The same name can turn up in two categories: category 0 with brand
// 0 and, at six brands per category, category 21 with brand 3 are both "Sunrise Foods". A brand is
// therefore identified by category and name together.
QString brandName(int category, int brand) {
    // Numbers the brands straight through all categories, then wraps at the 43 words. Brands of
    // one category take neighbouring words, so they differ from each other. Category 19 with brand
    // 2 gives 19 * 6 + 2 = 116, and 116 % 43 = 30, "Kalinga".
    const int word = (category * kBrandsPerCategory + brand) % kBrandWordCount;
    // Adding the category rotates the suffixes, so brand 0 doesn't end in "Foods" in every
    // category. Category 19 with brand 2 gives 21 % 6 = 3, "Fresh".
    const int suffix = (category + brand) % countOf(kBrandSuffixes);
    return QString::fromUtf8(kBrandWords[word]) + QLatin1Char(' ') +
           QString::fromUtf8(kBrandSuffixes[suffix]);
}

// Needs index to be 0 or more, since a negative one would leave negative remainders and index
// before the tables. Index 0 gives "Sunrise Foods Premium Basmati Rice 500 g", and names start
// over once index reaches the number of combinations.
ProductName productName(qint64 index) {
    const qint64 combinations =
        qint64(kCategoryCount) * kBrandsPerCategory * kAdjectiveCount * 4 * kSizeCount;
    // 7919 is prime to the 120,000 combinations, so consecutive indexes land on
    // distinct, well-mixed ones.
    qint64 k = (index * 7919) % combinations;
    ProductName n;
    // Reads k as a number with mixed bases: each remainder is one choice, and each division drops
    // it to expose the next. Index 1 gives k = 7919, so category 19, then 158 gives brand 2, 26
    // gives adjective 6, and 1 gives item 1 and size 0: "Kalinga Fresh Special Apple Juice 200
    // ml". With 50 categories, any 50 consecutive indexes visit each category once.
    n.category = static_cast<int>(k % kCategoryCount);
    k /= kCategoryCount;
    n.brand = static_cast<int>(k % kBrandsPerCategory);
    k /= kBrandsPerCategory;
    // Kept in a local variable, unlike the other choices, so a caller sees the adjective only
    // inside the text.
    const int adjective = static_cast<int>(k % kAdjectiveCount);
    k /= kAdjectiveCount;
    n.item = static_cast<int>(k % 4);
    k /= 4;
    // No remainder is needed: k began below the number of combinations, so after the four
    // divisions what is left is under kSizeCount.
    n.size = static_cast<int>(k);
    const Category& c = kCategories[n.category];
    n.text =
        QStringList{brandName(n.category, n.brand), QString::fromUtf8(kAdjectives[adjective]),
                    QString::fromUtf8(c.items[n.item]), QString::fromUtf8(sizeText(c.uom, n.size))}
            .join(QLatin1Char(' '));
    return n;
}

// Expects index from 0. The closing number is index + 1 and keeps names distinct after words and
// kinds run out at 43 * 5 = 215: index 0 is "Sunrise Distributors 1" and index 215 is "Sunrise
// Distributors 216".
QString supplierName(int index) {
    const int word = index % kBrandWordCount;
    static const char* const kinds[] = {"Distributors", "Agencies", "Wholesale", "Traders",
                                        "Suppliers"};
    // The kind moves on once per full pass through the words, so index 43 returns to "Sunrise" but
    // becomes "Agencies", numbered 44.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kBrandWords[word]))
        .arg(QString::fromUtf8(kinds[(index / kBrandWordCount) % 5]))
        .arg(index + 1);
}

// Names repeat, so they can't serve as keys. Personal names start over after 24 * 22 = 528
// indexes. Business names repeat sooner, because the last name holds for 24 indexes while the 8
// trade words cycle three times: indexes 0, 8 and 16 all give "Nair Traders".
QString customerName(int index, bool business) {
    const int first = index % countOf(kFirstNames);
    // Advances once per full pass through the first names, which pairs every first name with every
    // last name before a pair recurs. Index 25 takes position 1 in both tables.
    const int last = (index / countOf(kFirstNames)) % countOf(kLastNames);
    if (business)
        return QStringLiteral("%1 %2").arg(
            QString::fromUtf8(kLastNames[last]),
            QString::fromUtf8(kTradeWords[index % countOf(kTradeWords)]));
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirstNames[first]),
                                       QString::fromUtf8(kLastNames[last]));
}
