/*
 * Declares a class per customer that adds no data of its own, just a setup() that writes into the
 * fields inherited from CustomerDataFile. Building an object runs the base constructor first and
 * then setup(), so a customer is complete as soon as it exists. CustomerList keeps the objects
 * through pointers to the base and reads them by roster index.
 */
#pragma once
// The 28 playable customers, one class each, in roster order. Each sets its
// values when it is built.

#include "CustomerDataFile.h"

namespace dumoGame::data::customers {

class CustomerMarty final : public CustomerDataFile {
public:
    // The qualified name calls this class's own setup() without virtual dispatch, which would
    // reach no further than this class during construction anyway. The base part is already built,
    // so setBasics has fields to write to.
    CustomerMarty() { CustomerMarty::setup(); }
    // Public and virtual, so it can also be run again through a CustomerDataFile pointer, which
    // writes the same values once more.
    void setup() override;
};

// The order of the declarations has no effect by itself; a customer's roster index is its place in
// CustomerList::customers.
class CustomerRita final : public CustomerDataFile {
public:
    CustomerRita() { CustomerRita::setup(); }
    void setup() override;
};

class CustomerPrudence final : public CustomerDataFile {
public:
    CustomerPrudence() { CustomerPrudence::setup(); }
    void setup() override;
};

class CustomerTaylor final : public CustomerDataFile {
public:
    CustomerTaylor() { CustomerTaylor::setup(); }
    void setup() override;
};

class CustomerClover final : public CustomerDataFile {
public:
    CustomerClover() { CustomerClover::setup(); }
    void setup() override;
};

class CustomerMindy final : public CustomerDataFile {
public:
    CustomerMindy() { CustomerMindy::setup(); }
    void setup() override;
};

class CustomerAkari final : public CustomerDataFile {
public:
    CustomerAkari() { CustomerAkari::setup(); }
    void setup() override;
};

class CustomerZoe final : public CustomerDataFile {
public:
    CustomerZoe() { CustomerZoe::setup(); }
    void setup() override;
};

// Named after the id "ZezVuvad", not after the name "Doz Izevi" that its setup() gives.
class CustomerZezVuvad final : public CustomerDataFile {
public:
    CustomerZezVuvad() { CustomerZezVuvad::setup(); }
    void setup() override;
};

class CustomerKahuna final : public CustomerDataFile {
public:
    CustomerKahuna() { CustomerKahuna::setup(); }
    void setup() override;
};

class CustomerKingsley final : public CustomerDataFile {
public:
    CustomerKingsley() { CustomerKingsley::setup(); }
    void setup() override;
};

class CustomerDidida final : public CustomerDataFile {
public:
    CustomerDidida() { CustomerDidida::setup(); }
    void setup() override;
};

class CustomerVizud final : public CustomerDataFile {
public:
    CustomerVizud() { CustomerVizud::setup(); }
    void setup() override;
};

class CustomerSargeFan final : public CustomerDataFile {
public:
    CustomerSargeFan() { CustomerSargeFan::setup(); }
    void setup() override;
};

class CustomerJames final : public CustomerDataFile {
public:
    CustomerJames() { CustomerJames::setup(); }
    void setup() override;
};

class CustomerDazurav final : public CustomerDataFile {
public:
    CustomerDazurav() { CustomerDazurav::setup(); }
    void setup() override;
};

class CustomerConnor final : public CustomerDataFile {
public:
    CustomerConnor() { CustomerConnor::setup(); }
    void setup() override;
};

class CustomerPeggy final : public CustomerDataFile {
public:
    CustomerPeggy() { CustomerPeggy::setup(); }
    void setup() override;
};

class CustomerDedodadi final : public CustomerDataFile {
public:
    CustomerDedodadi() { CustomerDedodadi::setup(); }
    void setup() override;
};

class CustomerYippy final : public CustomerDataFile {
public:
    CustomerYippy() { CustomerYippy::setup(); }
    void setup() override;
};

class CustomerViru final : public CustomerDataFile {
public:
    CustomerViru() { CustomerViru::setup(); }
    void setup() override;
};

// Class names follow the id, which has no space, while the name is "Captain Cori".
class CustomerCaptainCori final : public CustomerDataFile {
public:
    CustomerCaptainCori() { CustomerCaptainCori::setup(); }
    void setup() override;
};

class CustomerRico final : public CustomerDataFile {
public:
    CustomerRico() { CustomerRico::setup(); }
    void setup() override;
};

class CustomerBoomer final : public CustomerDataFile {
public:
    CustomerBoomer() { CustomerBoomer::setup(); }
    void setup() override;
};

class CustomerProfessorFitz final : public CustomerDataFile {
public:
    CustomerProfessorFitz() { CustomerProfessorFitz::setup(); }
    void setup() override;
};

class CustomerFoodini final : public CustomerDataFile {
public:
    CustomerFoodini() { CustomerFoodini::setup(); }
    void setup() override;
};

class CustomerDumoKesto final : public CustomerDataFile {
public:
    CustomerDumoKesto() { CustomerDumoKesto::setup(); }
    void setup() override;
};

// CustomerList owns its customers as unique_ptr<CustomerDataFile>, so they are destroyed through
// the base, which calls for a virtual destructor there.
class CustomerDadire final : public CustomerDataFile {
public:
    CustomerDadire() { CustomerDadire::setup(); }
    void setup() override;
};

}  // namespace dumoGame::data::customers
